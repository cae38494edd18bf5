#pragma once

#include <QString>

#include <array>

namespace mirvo {

// The keys of a StyledText. The first six are the look (font, colours, paragraph); the quorvel*
// keys tell the rest of the editor what a character is. Their names are the strings other parts
// of the editor look them up by.
enum class TextAttribute {
    font, // QFont
    foregroundColor, // QColor
    backgroundColor, // QColor
    paragraphStyle, // ParagraphStyle
    strikethrough, // int, 1 = single line
    baselineOffset, // double, points upwards
    quorvelHidden, // bool: the character is not drawn
    quorvelCheckbox, // int 0..4: a task's status character (open, done, cancelled, in progress, on hold)
    quorvelTableRow, // bool: part of a table row; hidden characters become blanks
    quorvelChip, // QColor: a chip is drawn behind the characters
    quorvelDivider, // bool: a horizontal rule
    quorvelCodeBlock, // bool: a fenced code block, fences included
    quorvelCallout, // QColor: a callout's lines
    quorvelTranscript, // bool: a transcript section, heading line included
    quorvelFolded, // bool: the body of a folded transcript section
    quorvelDrawing, // QString: an embed's path as written
    quorvelTaskMeta, // bool: a task line's date chip
    quorvelGlyphChar, // char16_t: the UTF-16 unit drawn instead of the stored one
    quorvelWikilink, // QString: the target note's name
    quorvelLink, // QString: the link target
};

inline constexpr std::array<TextAttribute, 20> allTextAttributes = {
    TextAttribute::font,
    TextAttribute::foregroundColor,
    TextAttribute::backgroundColor,
    TextAttribute::paragraphStyle,
    TextAttribute::strikethrough,
    TextAttribute::baselineOffset,
    TextAttribute::quorvelHidden,
    TextAttribute::quorvelCheckbox,
    TextAttribute::quorvelTableRow,
    TextAttribute::quorvelChip,
    TextAttribute::quorvelDivider,
    TextAttribute::quorvelCodeBlock,
    TextAttribute::quorvelCallout,
    TextAttribute::quorvelTranscript,
    TextAttribute::quorvelFolded,
    TextAttribute::quorvelDrawing,
    TextAttribute::quorvelTaskMeta,
    TextAttribute::quorvelGlyphChar,
    TextAttribute::quorvelWikilink,
    TextAttribute::quorvelLink,
};

// "quorvelHidden", "font", …
QString attributeName(TextAttribute key);

} // namespace mirvo
