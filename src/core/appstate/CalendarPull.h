#pragma once

namespace mirvo {

class AppState;

// Brings linked task lines in step with their events after another program (or a block edit here)
// changed the calendar: a moved event moves its line, a deleted one cancels its open task and
// unlinks it. Never run against a store without access, where every event would look deleted.
class CalendarPull
{
public:
    explicit CalendarPull(AppState &state);

    // True when at least one line was (or was tried to be) rewritten.
    bool syncCalendarToVault();

private:
    AppState &m_state;
};

} // namespace mirvo
