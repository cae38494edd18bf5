#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QList>
#include <QObject>

namespace mirvo {

// The day the timelines show and its events. `version` grows at every refresh
// of the events, so views redraw even when the list itself stayed the same.
class TimelineModel : public QObject
{
    Q_OBJECT
public:
    explicit TimelineModel(const QDate &today, QObject *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    const QList<platform::CalendarEvent> &events() const { return m_events; }
    void setEvents(const QList<platform::CalendarEvent> &events);
    int version() const { return m_version; }
    void bumpVersion();

signals:
    void dateChanged();
    void eventsChanged();
    void versionChanged(int version);

private:
    QDate m_date;
    QList<platform::CalendarEvent> m_events;
    int m_version = 0;
};

} // namespace mirvo
