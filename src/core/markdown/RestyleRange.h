#pragma once

#include "core/text/TextRange.h"

#include <QString>

namespace mirvo {

// What a restyle after an edit covers: a construct that spans lines is only recognised whole, so
// the edited paragraph grows to the construct around it.
class RestyleRange
{
public:
    RestyleRange() = delete;

    // The edited paragraph grown to the table, quote, callout or code block around it, and to
    // the lines where the edit moved, made or removed a transcript section (the whole transcript
    // it meets when what the last edit changed is not known).
    static TextRange around(TextRange range, const QString &text);
    // The lines grown to every construct they meet, transcripts whole, whatever the last edit
    // was: for styling a text part by part.
    static TextRange constructsAround(TextRange range, const QString &text);

private:
    static TextRange grow(TextRange range, const QString &text, bool afterEdit);
};

} // namespace mirvo
