/*
 * Stores each value before it emits the matching signal, so a slot reading the model back sees the
 * new state; an equal value signals too.
 */
#include "core/appstate/TimelineModel.h"

namespace mirvo {

TimelineModel::TimelineModel(const QDate &today, QObject *parent)
    : QObject(parent)
    , m_date(today)
{ }

void TimelineModel::setDate(const QDate &date)
{
    m_date = date;
    emit dateChanged();
}

void TimelineModel::setEvents(const QList<platform::CalendarEvent> &events)
{
    m_events = events;
    emit eventsChanged();
}

void TimelineModel::bumpVersion()
{
    ++m_version;
    emit versionChanged(m_version);
}

} // namespace mirvo
