#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QString>

namespace mirvo {

// Transcript sections: from a "Transkript"/"Transcript" heading to the end of the transcript
// (its end marker, two blank lines, a heading, a rule or a transcript block).
class TranscriptSections
{
public:
    TranscriptSections() = delete;

    static QList<TextRange> scan(const QString &text);
    // The lookup every reader uses: skips texts without the words and remembers the last text
    // scanned on the main thread.
    static QList<TextRange> cached(const QString &text);
};

} // namespace mirvo
