#pragma once

#include <QWidget>

namespace mirvo {

class AppState;

// Shown where a timeline would be while the calendar is not ready for time blocks: says why (no
// calendar store to reach, or no target calendar chosen) and lets the user choose the target
// calendar among the writable ones.
class CalendarSetupCard : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarSetupCard(AppState &state, QWidget *parent = nullptr);

private:
    AppState &m_state;
};

} // namespace mirvo
