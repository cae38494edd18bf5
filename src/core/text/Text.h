#pragma once

#include <QString>
#include <QStringView>

namespace mirvo {

// Blanks as the notes understand them: tabs and every space separator (U+0020, U+00A0, …), but
// no line breaks.
bool isBlank(QChar c);
// Trims blanks (not line breaks) from both ends.
QString trimBlanks(QStringView text);
// The same as a view into the text, without copying.
QStringView trimmedBlanks(QStringView text);
// Trims every kind of white space, line breaks included, from both ends.
QString trimWhitespace(QStringView text);

} // namespace mirvo
