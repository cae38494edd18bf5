/*
 * Stands in for a calendar store with plain in-memory lists, so a test can put events in, run a
 * command and look at what was created. A successful save lands in two lists: the request as it
 * was given, and an event with a fresh identifier that the lookups by day, title or identifier
 * then find. Flags set by the test make saving or reading fail on demand.
 */
#pragma once

#include "core/commands/ConsoleCalendar.h"

#include <algorithm>
#include <functional>

namespace mirvo::test {

// An in-memory calendar store with one writable calendar "Arbeit".
class FakeConsoleCalendar : public ConsoleCalendar
{
public:
    QList<Event> events_;
    QList<NewBlock> created;
    bool readable = true;
    QStringList unreadable_; // lines for the parts of the store that could not be read
    bool refuseSave = false;
    int nextId = 1;
    std::function<void(const NewBlock &)> onCreate; // runs after the save, before the line is written

    Done requestAccess() override { return {}; }
    QList<Calendar> writableCalendars() override
    {
        return { { QStringLiteral("Arbeit"), QStringLiteral("cal-arbeit"), QStringLiteral("Büro") } };
    }
    Result<Target> targetCalendar(const Config &config) override
    {
        if (config.targetCalendarName != u"Arbeit")
            return Failure { QStringLiteral("Zielkalender '") + config.targetCalendarName
                + QStringLiteral("' nicht gefunden.") };
        return Target { QStringLiteral("Arbeit"), QStringLiteral("cal-arbeit") };
    }
    QList<Event> events(const QDate &day) override
    {
        QList<Event> out;
        for (const Event &e : events_) {
            if (e.start.date() == day)
                out << e;
        }
        // Events with the same start keep the order in which the test added them.
        std::stable_sort(
            out.begin(), out.end(), [](const Event &a, const Event &b) { return a.start < b.start; });
        return out;
    }
    std::optional<Event> existingBlock(const QString &title, const QDateTime &start, const Target &) override
    {
        for (const Event &e : events_) {
            // Titles must be equal, but starts may differ by less than a minute either way:
            // 09:00:00 matches 09:00:59 and not 09:01:00. The target calendar plays no part.
            if (e.title == title && qAbs(e.start.secsTo(start)) < 60)
                return e;
        }
        return std::nullopt;
    }
    Result<Event> createBlock(const NewBlock &block, const Target &calendar) override
    {
        // Refusing comes first, so a failed save leaves both lists and the identifier counter
        // untouched.
        if (refuseSave)
            return Failure { QStringLiteral("Speichern abgelehnt.") };
        created << block;
        Event e { QStringLiteral("uid-%1").arg(nextId++), block.start, block.end, block.title,
            calendar.title };
        events_ << e;
        if (onCreate)
            onCreate(block);
        return e;
    }
    Lookup findEvent(const QString &id) override
    {
        if (!readable)
            return { std::nullopt, { QStringLiteral("Kalenderordner nicht lesbar: /weg") } };
        for (const Event &e : events_) {
            if (e.identifier == id)
                return { e, {} };
        }
        // A miss carries the lines about unread parts, so the caller can tell "not there" from
        // "may be in a part that was not read". A hit above returns without them.
        return { std::nullopt, unreadable_ };
    }
    QStringList unreadable() override { return unreadable_; }
    bool accessible() override { return readable; }
};

} // namespace mirvo::test
