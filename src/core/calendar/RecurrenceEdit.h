#pragma once

#include "core/calendar/BlockRepeat.h"

#include <QDate>

#include <optional>

namespace mirvo {

// A requested change of an event's repetition: a new repetition, or (without one) a new end of the
// present rule; no until means no end.
struct RecurrenceEdit
{
    std::optional<BlockRepeat> repeat;
    std::optional<QDate> until;

    bool operator==(const RecurrenceEdit &) const = default;
};

} // namespace mirvo
