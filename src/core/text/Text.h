#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo {

// Blanks as the notes understand them: tabs and every space separator (U+0020, U+00A0, …), but
// no line breaks.
bool isBlank(QChar c);
// Trims blanks (not line breaks) from both ends.
QString trimBlanks(QStringView text);
// The same as a view into the text, without copying.
QStringView trimmedBlanks(QStringView text);
// The text of UTF-8 bytes, or no value when they are not valid UTF-8 (a byte-order mark at the
// start is dropped). Notes are read this way: a note that isn't UTF-8 is never rewritten.
std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes);
// The same into `text`, whose room is reused (a reader of many notes allocates once for the
// largest); false, with `text` empty, when the bytes are not valid UTF-8.
bool decodeUtf8StrictlyInto(QByteArrayView bytes, QString &text);

// Whether the character ends a line for "^" and "$" of the expressions (Regex.h): LF, VT, FF, CR,
// NEL and the line and paragraph separators. A scanner by hand that stands in for an expression
// ends its lines at the same places.
inline bool isLineEnd(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Whether the text holds a surrogate without its partner. The expressions read such a text
// differently from the scanners by hand that stand in for them, which leave it to the expressions.
bool hasLoneSurrogate(QStringView text);

// Trims every kind of white space, line breaks included, from both ends.
QString trimWhitespace(QStringView text);

// Notes are split into lines at line feeds only, so a line of a CRLF note still ends in its
// carriage return. The new text for such a line keeps that ending: a rewritten line never turns a
// CRLF note into one of mixed line endings.
QString withLineEndingOf(QStringView line, const QString &replacement);

} // namespace mirvo
