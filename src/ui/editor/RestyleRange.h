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

    // The edited paragraph grown to the table, quote, callout, code block or transcript around it.
    static TextRange around(TextRange range, const QString &text);
};

} // namespace mirvo
