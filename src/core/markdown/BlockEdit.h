#pragma once

#include "core/text/TextRange.h"

#include <QString>

#include <optional>

namespace mirvo {

// One edit of a block or formatting command, worked out on the text alone: replace `range` with
// `replacement`, then select `selection`. The editor applies it as one undoable change.
struct BlockEdit
{
    TextRange range;
    QString replacement;
    TextRange selection;
    bool operator==(const BlockEdit &) const = default;

    // The line prefix ("# ", "- [ ] ", "1. ", …) toggled on every line the selection touches:
    // off when every line with text already carries it (any number, for "1. "), on otherwise,
    // replacing whatever block prefix a line had. None when nothing would change.
    static std::optional<BlockEdit> toggleLinePrefix(
        const QString &text, TextRange selection, const QString &prefix);
    // The block on lines of its own in place of the selection, with a line break after it and one
    // before it when the caret's line holds text before the selection. The caret goes
    // `caretOffset` into the block, or without one to the line after it.
    static BlockEdit insertLineBlock(
        const QString &text, TextRange selection, const QString &block, std::optional<qsizetype> caretOffset);

    // A colour span `<span style="color:#RRGGBB">text</span>` on the line holding `location`
    // whose coloured text holds the location or ends right at it.
    struct ColorSpan
    {
        TextRange whole;
        TextRange color; // "#" and six hex digits
        TextRange text;
    };
    static std::optional<ColorSpan> colorSpan(const QString &text, qsizetype location);
    // The span at the selection's start takes the colour; without one the selection (or "Text")
    // goes into a new span and the coloured text is selected.
    static BlockEdit textColor(const QString &text, TextRange selection, const QString &hex);
    // The span at the selection's start gives way to its text, which is selected.
    static std::optional<BlockEdit> clearTextColor(const QString &text, TextRange selection);
};

} // namespace mirvo
