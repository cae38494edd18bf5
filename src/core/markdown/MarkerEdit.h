#pragma once

#include "core/text/TextRange.h"

#include <QString>

namespace mirvo {

// Putting an inline marker ("**", "_", "==", …) around the selection or taking it off: replace
// `range` with `replacement`, then select `selection`.
struct MarkerEdit
{
    TextRange range;
    QString replacement;
    TextRange selection;
    bool operator==(const MarkerEdit &) const = default;

    // The edit that toggles `marker` at the selection: a marker pair around or just inside it
    // comes off, otherwise one goes on (around `placeholder`, selected, when nothing is).
    static MarkerEdit toggle(
        const QString &text, TextRange selection, const QString &marker, const QString &placeholder);
};

} // namespace mirvo
