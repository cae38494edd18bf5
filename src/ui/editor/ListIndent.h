#pragma once

#include "core/text/TextRange.h"

#include <QString>
#include <QStringView>

namespace mirvo {

// How far one indent or outdent step moves a list line: as far as the list marker of the item
// it belongs under, so that nested items line up with their parent's text.
class ListIndent
{
public:
    ListIndent() = delete;

    // The blanks and tabs at the line's start (a tab counts as one).
    static int leadingIndent(QStringView line);
    // The text one step inserts or removes; direction > 0 indents, otherwise outdents.
    static QString indentUnit(TextRange lineRange, const QString &text, int direction);
};

} // namespace mirvo
