#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/view/EditHistory.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTextDocument>

#include <optional>

namespace mirvo {

// What the editor keeps of a note whose tab is in the background: its styled and laid-out
// document and the view's state that belongs to that document, so that taking the tab back
// needs neither a load nor a styling pass.
struct ParkedNote
{
    // Owned by the editor widget (its parent); deleted when the tab closes.
    QPointer<QTextDocument> document;
    // The note's text as the document holds it, line ends as in the file: when the file reads
    // otherwise on the way back, the document takes the file's text again.
    QString text;
    EditHistory history;
    QString mirror;
    int dominantEnd = 0;
    bool onlyLineFeeds = true;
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
