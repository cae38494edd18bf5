#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace mirvo {

class ApplyCancelRow;
class Chip;
class DayPicker;
class GroupTitle;
class QuietButton;

// The due-date popover of a task's context menu: three quick days, a month calendar, "Clear date",
// Cancel and Apply. A quick day, Clear date and Apply hand the choice on and ask to close; picking a
// day in the calendar only moves the day Apply would write; Cancel (and Escape) closes without a
// change.
class DueDatePopover : public QWidget
{
    Q_OBJECT
public:
    // Wide enough for the calendar and the button row side by side, padding included.
    static constexpr int kMinWidth = 300;
    static constexpr int kPadding = 16;

    // `picked` is the day the calendar opens on and Apply writes until another is picked; `now` is
    // "today" for the quick days and the calendar. `choose` receives the due day, or none to clear.
    DueDatePopover(const QDateTime &picked, const QDateTime &now,
        std::function<void(const std::optional<QDate> &)> choose, QWidget *parent = nullptr);

    GroupTitle *title() const { return m_title; }
    // Today, Tomorrow, Next week.
    const QList<Chip *> &quickDays() const { return m_quickDays; }
    DayPicker *dayPicker() const { return m_picker; }
    QuietButton *clearButton() const { return m_clear; }
    ApplyCancelRow *applyCancel() const { return m_applyCancel; }

signals:
    void closeRequested();

private:
    GroupTitle *m_title = nullptr;
    QList<Chip *> m_quickDays;
    DayPicker *m_picker = nullptr;
    QuietButton *m_clear = nullptr;
    ApplyCancelRow *m_applyCancel = nullptr;
};

} // namespace mirvo
