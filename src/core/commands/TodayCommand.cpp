/*
 * Prints the console's view of one day: calendar events first, then the unfinished tasks dated
 * today, then the overdue ones. The short run() hands the real store, terminal and clock to the
 * full one, which takes the date from the clock once so that each section speaks of the same day.
 * Tasks come from an index built out of the vault folder; nothing is written to the vault here.
 */
#include "core/commands/TodayCommand.h"

#include "core/calendar/CalendarService.h"
#include "core/vault/Vault.h"

namespace mirvo {

namespace {
// The event marker is tested first, so a task with both a marker and a start time shows as already
// blocked.
QString blockState(const VaultTask &t)
{
    if (t.eventID)
        return QStringLiteral("✓ geblockt");
    if (t.start)
        return QStringLiteral("→ blockbar");
    return QStringLiteral("  ");
}

// Start 09:00 and end 10:00 give "09:00-10:00"; an end without a start is not shown.
QString timeText(const VaultTask &t)
{
    if (!t.start)
        return QStringLiteral("ohne Zeit");
    return t.end ? *t.start + u'-' + *t.end : *t.start;
}
} // namespace

Done TodayCommand::run(const Config &config)
{
    return run(config, *ConsoleCalendar::open(), ConsoleIo::standard(), QDateTime::currentDateTime());
}

Done TodayCommand::run(
    const Config &config, ConsoleCalendar &calendar, const ConsoleIo &out, const QDateTime &now)
{
    if (Done access = calendar.requestAccess(); !access.ok())
        return access;
    const QDate day = now.date();
    const QString today = CalendarService::formatDate(day);

    out.printLine(QStringLiteral("📅 ") + today + u'\n');
    out.printLine(QStringLiteral("— Termine —"));
    const QList<ConsoleCalendar::Event> events = calendar.events(day);
    for (const ConsoleCalendar::Event &e : events) {
        out.printLine(QStringLiteral("  ") + CalendarService::formatTime(e.start) + QStringLiteral("–")
            + CalendarService::formatTime(e.end) + QStringLiteral("  ")
            + e.title.value_or(QStringLiteral("?")) + QStringLiteral("  [") + e.calendarTitle + u']');
    }
    if (events.isEmpty())
        out.printLine(QStringLiteral("  (keine)"));
    // Events in these are missing from the list above.
    for (const QString &line : calendar.unreadable())
        out.printLine(QStringLiteral("  ⚠️  ") + line);
    // warnings() speaks of the last events() call, so it has to come after the one above.
    for (const QString &warning : calendar.warnings())
        out.printWarning(warning);

    out.printLine(QStringLiteral("\n— Aufgaben heute —"));
    const Vault vault(config.vaultPath);
    int listed = 0;
    for (const VaultTask &t : vault.buildIndex().tasks()) {
        if (t.date != today || t.status == TaskStatus::done)
            continue;
        out.printLine(QStringLiteral("  [") + blockState(t) + QStringLiteral("] ") + t.displayTitle()
            + QStringLiteral(" (") + timeText(t) + QStringLiteral(") — ") + vault.relativePath(t.file));
        ++listed;
    }
    if (listed == 0)
        out.printLine(QStringLiteral("  (keine)"));

    // The overdue list comes from a build of its own.
    QList<VaultTask> overdue;
    for (const VaultTask &t : vault.buildIndex().tasks()) {
        // The dates are compared as text, which matches calendar order only while both are written
        // year first with padded month and day.
        if (t.status != TaskStatus::done && t.date && *t.date < today)
            overdue << t;
    }
    if (overdue.isEmpty())
        return {};
    out.printLine(QStringLiteral("\n— Überfällig —"));
    for (const VaultTask &t : overdue) {
        out.printLine(QStringLiteral("  ") + t.displayTitle() + QStringLiteral(" (>") + *t.date
            + QStringLiteral(") — ") + vault.relativePath(t.file));
    }
    return {};
}

} // namespace mirvo
