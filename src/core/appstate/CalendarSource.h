#pragma once

#include "core/config/Config.h"
#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

class CalendarService;

// What the state reads of the calendar store: access, the target calendar, a
// day's events and the store's change notification. The window app passes the
// calendar service through an adapter; tests pass a stand-in with fixed events.
class CalendarSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The calendar service behind the source, for the operations that write blocks; none for a
    // stand-in.
    virtual CalendarService *service() { return nullptr; }
    // Whether the store can be used now; never asks the user.
    virtual bool hasAccess() = 0;
    // The identifier of the calendar that receives time blocks; none when it
    // cannot be resolved.
    virtual std::optional<QString> targetCalendarIdentifier(const Config &config) = 0;
    // The day's events in all calendars, sorted by start.
    virtual QList<platform::CalendarEvent> events(const QDate &day) = 0;
    // A calendar's colour as its folder's "color" file holds it; empty without one.
    virtual QString calendarColor(const QString & /*calendarIdentifier*/) { return {}; }

signals:
    // The store changed, by another program or by this one.
    void storeChanged();
    // Right after storeChanged(), when another program changed the store: this program's own
    // writes are not among them.
    void storeChangedOutside();
};

} // namespace mirvo
