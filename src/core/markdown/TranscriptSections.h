#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Transcript sections: from a "Transkript"/"Transcript" heading to the end of the transcript
// (its end marker, two blank lines, a heading, a rule or a transcript block).
class TranscriptSections
{
public:
    TranscriptSections() = delete;

    static QList<TextRange> scan(const QString &text);
    // The lookup every reader uses. On the main thread it keeps the last text's sections and
    // brings them up to date by reading again only what an edit changed (TranscriptMemo); other
    // threads skip texts without the words and read the rest whole.
    static QList<TextRange> cached(const QString &text);
    // Where the edit that led to `text` from the last text looked up changed its sections (see
    // TranscriptMemo::changedByLastEdit); unknown off the main thread.
    static std::optional<TextRange> changedByLastEdit(const QString &text);
};

} // namespace mirvo
