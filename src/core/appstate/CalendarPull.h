#pragma once

namespace mirvo {

class StateContext;
class TaskLineEdits;

// Brings linked task lines in step with their events after another program (or a block edit here)
// changed the calendar: a moved event moves its line, a deleted one cancels its open task and
// unlinks it. Never run against a store without access, where every event would look deleted.
class CalendarPull
{
public:
    CalendarPull(StateContext &context, TaskLineEdits &taskEdits);

    // True when at least one line was (or was tried to be) rewritten.
    bool syncCalendarToVault();

private:
    StateContext &m_context;
    TaskLineEdits &m_taskEdits;
};

} // namespace mirvo
