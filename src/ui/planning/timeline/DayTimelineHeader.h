#pragma once

#include <QDate>
#include <QWidget>

class QToolButton;

namespace mirvo {

// The row above the day timeline: previous day, the day's title (back to today), next day, and
// the button that opens the day's daily note.
class DayTimelineHeader : public QWidget
{
    Q_OBJECT
public:
    explicit DayTimelineHeader(QWidget *parent = nullptr);

    // "Today" in coral for today, else the short weekday and date in slate.
    void showDay(QDate day, QDate today);
    QString title() const;

signals:
    void previousDay();
    void nextDay();
    void today();
    void dailyNote();

private:
    QToolButton *m_previous;
    QToolButton *m_title;
    QToolButton *m_next;
    QToolButton *m_dailyNote;
};

} // namespace mirvo
