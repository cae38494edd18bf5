#pragma once

#include "core/tasks/TaskMeta.h"
#include "ui/editor/ChipText.h"
#include "ui/editor/StyleEnvironment.h"

#include <QList>

#include <optional>

namespace mirvo {

// The label a task line's chip shows in place of its date and priority tags: the priority's
// symbol, the day as a word and the times, shortened step by step until it fits the room the
// tags themselves take.
class TaskChips
{
public:
    TaskChips() = delete;

    // Six variants of a chip's label, the fullest first.
    static QList<ChipText> chipVariants(const TaskMeta &meta, const StyleEnvironment &env);
    // The first non-empty variant of at most `fitting` UTF-16 units.
    static std::optional<ChipText> taskChipText(
        const TaskMeta &meta, int fitting, const StyleEnvironment &env);
};

} // namespace mirvo
