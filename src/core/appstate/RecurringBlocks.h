#pragma once

#include "core/calendar/BlockRepeat.h"

#include <QDateTime>
#include <QString>

namespace mirvo {

class StateContext;

// Repeating time blocks made from the new-task sheet: one event with a rule and no end in the
// target calendar, its notes naming the repetition and the usual alarm, and no line in any note.
class RecurringBlocks
{
public:
    explicit RecurringBlocks(StateContext &context);

    // Reports the outcome through the status text and refreshes the planning after a save.
    void addRecurringBlock(
        const QString &title, const QDateTime &start, const QDateTime &end, BlockRepeat repeat);

private:
    StateContext &m_context;
};

} // namespace mirvo
