#pragma once

#include "ui/editor/StyleEnvironment.h"

#include <QSet>
#include <QString>

class QTextDocument;

namespace mirvo {

// The editor's looks for a document that no text view shows (the PDF export): the same styling
// pass, projection onto the blocks and decorations as the live editor, over the whole text and
// with every transcript unfolded. The caret stands after the end of the text, on no line, so the
// last line is rendered like every other one instead of showing its markup.
class FullStyling
{
public:
    FullStyling() = delete;

    struct Options
    {
        StyleEnvironment environment;
        // Off: markup is shown as it is written, as the editor does without live rendering.
        bool liveRender = true;
    };

    // Replaces the document's text with `raw` (line ends as the editor keeps them) in the
    // editor's base font and styles all of it. Returns the indexes of the unfolded transcripts,
    // which the decoration painter needs for the fold markers.
    static QSet<int> load(QTextDocument &doc, const QString &raw, const Options &options);
};

} // namespace mirvo
