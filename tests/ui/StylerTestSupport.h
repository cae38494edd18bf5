#pragma once

#include "ui/editor/MarkdownStyler.h"

#include <QSet>
#include <QString>

#include <optional>
#include <ostream>

namespace mirvo::test {

// The caret's line for a styling row: a 0-based line index, no caret (live rendering off), or
// the empty line after a final line break.
inline constexpr int noCaret = -1;
inline constexpr int caretAtEnd = -2;

std::optional<TextRange> caretLineRange(const StyledText &text, int caretLine);

// Styles the whole text as the text view does on load (today pinned to 2026-12-14).
StyledText styled(const QString &text, int caretLine, std::optional<QSet<int>> expanded = std::nullopt);
StyleEnvironment testEnvironment();

// One character per UTF-16 unit showing one attribute: '.' where it is absent and '$' on an
// unmarked line feed; flags are '#', numbers their digit, glyph substitutes the unit itself,
// colours a letter of the palette (see colorLetter), fonts 'm' mono, 'B' bold, 'I' italic,
// 'b' bold italic, 'H' larger than the body, 's' smaller, '.' the body font.
QString mask(const StyledText &text, TextAttribute key);
QChar colorLetter(const QColor &color);

} // namespace mirvo::test

// Masks read best as text in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
