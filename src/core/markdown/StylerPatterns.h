#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace mirvo {

// The regular expressions that recognise the Markdown constructs, compiled once. "Lines" means
// that ^ and $ match at every line's start and end. The white space of a line pattern is blanks
// and tabs only: a line break in it would take a blank line above into the construct (hidden
// with a task's prefix) or let a lone "#" or ">" style the line below.
struct StylerPatterns
{
    // Block and line patterns.
    QRegularExpression heading; // lines; 1: the "#" characters
    QRegularExpression headingHide; // lines; 1: the "#" characters with the blanks after them
    QRegularExpression quote; // lines
    QRegularExpression quoteLine; // lines; a line that continues a callout
    QRegularExpression calloutStart; // lines; 1: the callout type
    QRegularExpression tableRow; // lines
    QRegularExpression tableDelim; // lines
    QRegularExpression horizontalRule; // lines
    QRegularExpression fencedCode; // lines; opening fence line to the next fence-only line
    QRegularExpression frontmatter; // only at the text's start
    QRegularExpression evtMarker; // 1: "note" for an event-note marker
    QRegularExpression transcriptEnd; // case-insensitive, with the blanks before the marker
    QRegularExpression protocolMarker; // case-insensitive, opening and closing minutes marker

    // Task patterns.
    QRegularExpression taskLine; // lines; 1: the status mark
    QRegularExpression checkboxToken; // lines; 1: bullet, blanks and the bracketed status mark
    QRegularExpression taskPrefix; // lines; 1: up to "[", 2: the mark, 3: "]" and one blank
    QRegularExpression dateTag; // ">" with the date and optional times
    QRegularExpression priorityTag; // 1: the token
    QRegularExpression terminChip; // lines; 1: the appointment's value

    // Inline patterns.
    QRegularExpression bold;
    QRegularExpression italic;
    QRegularExpression codeInline;
    QRegularExpression strike;
    QRegularExpression highlight;
    QRegularExpression link; // a Markdown link that is no embed, or a bare web address
    QRegularExpression mdLink; // 1: the link text, 2: the address
    QRegularExpression imageEmbed; // 1: the title, 2: the path
    QRegularExpression wikilink;
    QRegularExpression colorSpan; // case-insensitive; 1: "#" and six hex digits, 2: the text

    static const StylerPatterns &get();

    // ASCII characters of which every match holds at least one: a range holding none of them
    // needs no search. Empty for patterns without such a hint.
    const QString &hints(const QRegularExpression &pattern) const;

    StylerPatterns();

private:
    QHash<const QRegularExpression *, QString> m_hints;
};

} // namespace mirvo
