#pragma once

namespace mirvo {

// What a calendar event is to the planning views, which colour it by it.
enum class BlockKind {
    own, // in the target calendar, or a task line is linked to it
    withNote, // another calendar's event with a meeting note or a linked task line
    other,
};

} // namespace mirvo
