#pragma once

#include "core/markdown/TextEdit.h"

#include <optional>

namespace mirvo {

// Backspace and Delete take a task's chip, and Backspace a task's prefix, as one unit. The text
// needs to hold the caret's line only.
class DeleteKeys
{
public:
    DeleteKeys() = delete;

    // None when the standard deletion follows.
    static std::optional<EditResult> backspace(const TextEdit &edit, const ChipAt &chipAt);
    static std::optional<EditResult> deleteForward(const TextEdit &edit, const ChipAt &chipAt);
};

} // namespace mirvo
