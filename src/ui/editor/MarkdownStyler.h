#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/StyleEnvironment.h"
#include "ui/editor/StyledText.h"

#include <QSet>

#include <optional>

namespace mirvo {

// The live Markdown styling engine: turns a note's text into a StyledText without changing a
// character. Markup off the caret's lines is hidden, constructs get their fonts and colours, and
// the quorvel* attributes tell the text view what to draw (see StyledText). The pass itself lives
// here; what it reads comes from StylerFonts, StylerVocabulary, TaskChips and TranscriptSections.
class MarkdownStyler
{
public:
    MarkdownStyler() = delete;

    // The styling pass over `in` (the whole text when absent). With a caret line (live
    // rendering) markup off those lines is hidden; without one nothing but folded transcript
    // bodies is hidden. Sections whose index is not in `expandedTranscripts` are folded; no set
    // means nothing is folded.
    static void applyStyling(StyledText &text, std::optional<TextRange> caretLine,
        std::optional<TextRange> in, const std::optional<QSet<int>> &expandedTranscripts,
        const StyleEnvironment &env = {});
};

} // namespace mirvo
