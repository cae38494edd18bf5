#pragma once

#include <QString>
#include <QStringView>

namespace mirvo {

// How far Tab and Shift+Tab move a list or task line: as far as the list item above it needs
// ("- " two blanks, "1. " three), else two blanks.
class ListIndent
{
public:
    ListIndent() = delete;

    // The blanks and tabs at the start of a line.
    static qsizetype leadingIndent(QStringView line);
    // What one Tab adds to the line starting at `lineStart` (direction 1 or more) or at most one
    // Shift+Tab takes away (below 1). The walk upwards passes over lines indented deeper (for
    // Shift+Tab: at least as deep); a blank line or the top of the text gives two blanks, and the
    // first other line gives its list marker's width and one blank, or two blanks when it is no
    // list line.
    static QString indentUnit(const QString &text, qsizetype lineStart, int direction);
};

} // namespace mirvo
