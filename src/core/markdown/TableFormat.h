#pragma once

#include "core/text/TextRange.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo {

// Markdown pipe tables as the editor aligns them: a table is a run of lines that begin with "|"
// (blanks aside), outside fenced code, where such a line is code and not a table. Aligning pads
// every cell to its column's width, counted in user-perceived characters (an emoji or an accented
// letter is one), and rebuilds the separator rows with their alignment colons.
class TableFormat
{
public:
    TableFormat() = delete;

    static bool isTableLine(QStringView line);
    // The table block holding the position, from its first line's start to the end of its last
    // line with that line's break; none when the line there is no table line.
    static std::optional<TextRange> blockRange(const QString &text, qsizetype around);
    // The aligned form of a table block's text; none only when the text holds no line.
    static std::optional<QString> format(const QString &block);
    // Number of user-perceived characters.
    static qsizetype graphemes(QStringView text);
};

} // namespace mirvo
