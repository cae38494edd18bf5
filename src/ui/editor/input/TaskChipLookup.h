#pragma once

#include "core/text/TextRange.h"

#include <optional>

class QTextDocument;

namespace mirvo {

// The chip of a rendered task line (its date, times and priority, one unit for the caret and
// for deletion) as the styler marks it, looked up in one line.
class TaskChipLookup
{
public:
    TaskChipLookup() = delete;

    // The chip holding the character at `pos`, in document positions; none outside the text or
    // off a chip.
    static std::optional<TextRange> taskChipRange(const QTextDocument &doc, qsizetype pos);
};

} // namespace mirvo
