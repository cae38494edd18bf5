#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/AttributeRuns.h"
#include "ui/editor/ParagraphStyle.h"
#include "ui/editor/TextAttribute.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>

namespace mirvo {

// A note's text with the attributes the styler gives its characters: the headless counterpart
// of a text storage, and the contract between the styler and the text view that renders it.
//
// Positions and ranges are UTF-16 code units of string(). Every attribute is an independent
// layer of runs (see AttributeRuns): a character either has a value for a key or not, and an
// absent flag counts as false. The styler only ever writes; the text view, the glyph
// substitution, the mouse handling and the caret logic read:
//
//   - the look: `font`, `foreground`, `background`, `paragraph`, `strikethrough`,
//     `baselineOffset`;
//   - what a character is: `hidden` (not drawn), `checkbox` (a task's status 0..4, drawn as a
//     status symbol), `glyphChar` (the unit drawn instead; wins over checkbox and hidden),
//     `tableRow`, `chip` (colour of the pill behind), `taskMeta` (the date chip that opens the
//     task editor), `divider`, `codeBlock`, `callout` (box colour), `transcript`, `folded`
//     (hidden body of a folded transcript whose line feeds stay), `drawing` (embed path),
//     `wikilink` (note name), `link` (link target).
//
// Typed access goes through the public layers (text.hidden.at(pos, &range)); generic access
// by key (for the renderer and for tests) through attribute() and enumerate().
//
// After MarkdownStyler::applyStyling every character of the styled range has a font, a
// foreground colour and a paragraph style; the other keys are set only where they apply. A
// pass may also write outside its range: a callout's box reaches down to the callout's last
// line, and the space kept around transcript sections is set on the lines next to them, so
// a renderer that projects a restyled range also re-reads the callout and the lines around
// transcripts. How marked characters become glyphs is GlyphSubstitution's. Lines end in "\n"
// only: the text view hands the styler text whose line ends it has normalised.
class StyledText
{
public:
    StyledText() = default;
    explicit StyledText(QString text);

    const QString &string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    // Drops every attribute of the range (clipped to the text).
    void clearAttributes(TextRange range);

    // The value of a key at a position (invalid QVariant when absent) and, when asked, the
    // longest range around the position with the same value, or the gap without a value.
    QVariant attribute(TextAttribute key, qsizetype pos, TextRange *effective = nullptr) const;
    // Calls fn(value, range) for each run of the key that meets the range, clipped, in order;
    // stretches without a value are skipped.
    void enumerate(
        TextAttribute key, TextRange range, const std::function<void(const QVariant &, TextRange)> &fn) const;
    // The keys that have a value at a position.
    QList<TextAttribute> keysAt(qsizetype pos) const;

    // The range of the line that holds pos, line feed included.
    TextRange lineRange(qsizetype pos) const;
    // The union of the line ranges that the range touches.
    TextRange lineRange(TextRange range) const;

    AttributeRuns<QFont> font;
    AttributeRuns<QColor> foreground;
    AttributeRuns<QColor> background;
    AttributeRuns<ParagraphStyle> paragraph;
    AttributeRuns<int> strikethrough;
    AttributeRuns<double> baselineOffset;

    AttributeRuns<bool> hidden;
    AttributeRuns<int> checkbox;
    AttributeRuns<bool> tableRow;
    AttributeRuns<QColor> chip;
    AttributeRuns<bool> divider;
    AttributeRuns<bool> codeBlock;
    AttributeRuns<QColor> callout;
    AttributeRuns<bool> transcript;
    AttributeRuns<bool> folded;
    AttributeRuns<QString> drawing;
    AttributeRuns<bool> taskMeta;
    AttributeRuns<char16_t> glyphChar;
    AttributeRuns<QString> wikilink;
    AttributeRuns<QString> link;

private:
    template<typename Self, typename Fn> static void visitLayer(Self &self, TextAttribute key, Fn &&fn);

    QString m_text;
};

} // namespace mirvo
