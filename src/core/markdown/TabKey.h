#pragma once

#include "core/markdown/TextEdit.h"

#include <optional>

namespace mirvo {

// Tab and Shift+Tab on list and task lines: every such line of the selection moves by its indent
// unit (ListIndent), and the caret stays beside the same character.
class TabKey
{
public:
    TabKey() = delete;

    // +1 for Tab, -1 for Shift+Tab, over the whole note's text. None when the key is not taken;
    // an edit without replacements when the caret is on a list or task line that cannot move (no
    // tab character goes into a list).
    static std::optional<EditResult> press(const TextEdit &edit, int direction);
};

} // namespace mirvo
