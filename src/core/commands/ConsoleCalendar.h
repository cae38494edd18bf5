#pragma once

#include "core/commands/Wizard.h"
#include "core/config/Config.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mirvo {

// The calendar store as the console commands and the setup wizard use it. The tray app's actions
// each open their own on their worker thread.
class ConsoleCalendar : public WizardCalendars
{
public:
    struct Event
    {
        QString identifier; // the external identifier, else the store's own
        QDateTime start;
        QDateTime end;
        std::optional<QString> title;
        QString calendarTitle;
    };

    struct Target
    {
        QString title;
        QString identifier;
    };

    // The event an event marker names, or none.
    struct Lookup
    {
        std::optional<Event> event;
        // Without the event: one line for each folder or file of the store that could not be read
        // ("Kalenderdatei nicht lesbar: …"). The event may be in one of them, so it is not deleted.
        QStringList unreadable;
    };

    struct NewBlock
    {
        QString title;
        QDateTime start;
        QDateTime end;
        QString notes;
        std::optional<qint64> alarmMinutesBefore; // no alarm when absent
    };

    // Fails when no writable calendar matches the configuration.
    virtual Result<Target> targetCalendar(const Config &config) = 0;
    // All calendars, ordered by start.
    virtual QList<Event> events(const QDate &day) = 0;
    // What the last events() could not show as the calendar files have it, one German line each.
    virtual QStringList warnings() { return {}; }
    // An event of the calendar with exactly this title starting less than 60 seconds away.
    virtual std::optional<Event> existingBlock(
        const QString &title, const QDateTime &start, const Target &calendar)
        = 0;
    // Saves a new event and returns it; fails when the store refuses.
    virtual Result<Event> createBlock(const NewBlock &block, const Target &calendar) = 0;
    virtual Lookup findEvent(const QString &id) = 0;
    // One line for each folder or file of the store that could not be read.
    virtual QStringList unreadable() = 0;
    // Whether the store can be read at all right now. Without it a missing event says nothing
    // about whether the event was deleted.
    virtual bool accessible() = 0;

    // The user's calendar store.
    static std::unique_ptr<ConsoleCalendar> open();
};

} // namespace mirvo
