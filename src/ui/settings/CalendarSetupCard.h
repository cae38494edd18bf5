#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirvo {

class AppState;

// Shown where a timeline would be while the calendar is not ready for time blocks: says why (no
// calendar store to reach, or no target calendar chosen) and lets the user choose the target
// calendar among the writable ones, or look at the store again once it is back.
class CalendarSetupCard : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarSetupCard(AppState &state, QWidget *parent = nullptr);

    QString reason() const;
    QComboBox *calendarChoice() const { return m_choice; }
    QPushButton *useButton() const { return m_use; }
    QPushButton *retryButton() const { return m_retry; }

    // Makes the chosen calendar the target through the configuration, which is saved.
    void useChosenCalendar();
    // Looks at the store again: access, then the configured target calendar.
    void tryAgain();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Reads the reason and the writable calendars as they are now.
    void refresh();
    QString storeRoot() const;

    AppState &m_state;
    QLabel *m_reason = nullptr;
    QComboBox *m_choice = nullptr;
    QPushButton *m_use = nullptr;
    QPushButton *m_retry = nullptr;
};

} // namespace mirvo
