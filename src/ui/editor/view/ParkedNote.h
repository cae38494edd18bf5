#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/document/NoteDocument.h"

#include <QList>
#include <QSet>

#include <optional>

namespace mirvo {

// What the editor keeps of a note whose tab is in the background: its document, styled and laid
// out, and the view's state that belongs to it, so that taking the tab back needs neither a load
// nor a styling pass.
struct ParkedNote
{
    explicit ParkedNote(NoteDocument doc)
        : document(std::move(doc))
    { }

    // Deleted when the tab closes.
    NoteDocument document;
    QSet<int> expanded;
    QList<TextRange> sections;
    std::optional<TextRange> lastCaretLine;
    qsizetype lastCaret = 0;
    int anchor = 0;
    int position = 0;
    int scroll = 0;
    bool liveRender = true;
};

} // namespace mirvo
