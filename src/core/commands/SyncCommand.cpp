#include "core/commands/SyncCommand.h"
#include "core/vault/TaskLineWriter.h"

#include "core/calendar/CalendarService.h"
#include "core/commands/RewrittenLine.h"
#include "core/git/Git.h"
#include "core/tasks/TaskMeta.h"
#include "core/vault/Vault.h"

namespace mirvo {

namespace {
// A store that cannot be read finds no event at all; that must never read as "every event was
// deleted", which would strip the markers of every tracked task.
Done requireReadableStore(ConsoleCalendar &calendar)
{
    if (!calendar.accessible()) {
        return Failure { QStringLiteral("Kalender nicht lesbar (Ordner fehlt, ist leer oder nicht "
                                        "zugänglich) — kein Marker entfernt, keine Zeile geändert.") };
    }
    return {};
}
// The line's time against the event's: "7:15" and "07:15" are one time; a time that does not read
// differs from every time.
bool sameTime(const QString &written, const QString &event)
{
    const std::optional<QTime> a = TaskMeta::time(written);
    return a && a == TaskMeta::time(event);
}
} // namespace

Done SyncCommand::run(const Config &config, bool git)
{
    return run(config, git, *ConsoleCalendar::open(), ConsoleIo::standard(), QDateTime::currentDateTime());
}

Done SyncCommand::run(
    const Config &config, bool git, ConsoleCalendar &calendar, const ConsoleIo &out, const QDateTime &now)
{
    if (Done access = calendar.requestAccess(); !access.ok())
        return access;
    if (Done readable = requireReadableStore(calendar); !readable.ok())
        return readable;

    const Vault vault(config.vaultPath);
    QList<VaultTask> tracked;
    for (const VaultTask &t : vault.buildIndex().tasks()) {
        if (t.eventID)
            tracked << t;
    }
    if (tracked.isEmpty()) {
        out.printLine(QStringLiteral("Keine getrackten Aufgaben (ohne evt-Marker)."));
        return {};
    }

    int moved = 0;
    int removed = 0;
    int hints = 0;
    int unchecked = 0;
    QStringList unreadable;
    // The lines are written together, each note once with all its lines; what is said follows in
    // the order of the tasks. A line that cannot be written is named at the end; the other tasks
    // are still synced.
    QList<TaskLineWriter::Edit> edits;
    enum class Kind { text, move, removal };
    struct Said
    {
        QString text;
        Kind kind = Kind::text;
        qsizetype edit = -1;
    };
    QList<Said> said;
    QStringList unwritten;
    const auto writeLines = [&] {
        const TaskLineWriter::Result written = TaskLineWriter::updateLines(
            edits, TaskLineWriter::Reader::console, TaskLineWriter::Find::atIndex);
        for (const Said &s : said) {
            if (s.kind != Kind::text) {
                const TaskLineWriter::LineResult &result = written.lines.at(s.edit);
                const VaultTask &t = edits.at(s.edit).task;
                if (!result.ok()) {
                    unwritten << t.displayTitle() + QStringLiteral(" (") + vault.relativePath(t.file) + u':'
                            + QString::number(t.lineIndex + 1) + QStringLiteral("): ") + result.message;
                    continue;
                }
                ++(s.kind == Kind::move ? moved : removed);
            }
            out.printLine(s.text);
        }
    };
    for (const VaultTask &t : tracked) {
        const QString title = t.displayTitle();
        const ConsoleCalendar::Lookup found = calendar.findEvent(*t.eventID);
        const std::optional<ConsoleCalendar::Event> &event = found.event;
        if (!event) {
            if (Done readable = requireReadableStore(calendar); !readable.ok()) {
                // What was found before the store became unreadable is still written.
                writeLines();
                return readable;
            }
            if (!found.unreadable.isEmpty()) {
                // The event may be in what could not be read: it is not deleted, so its marker
                // stays and `block` makes no second event for the task.
                said.append({ QStringLiteral("⚠️  Event nicht lesbar → Marker bleibt: ") + title });
                for (const QString &line : found.unreadable) {
                    if (!unreadable.contains(line))
                        unreadable << line;
                }
                ++unchecked;
                continue;
            }
            const QString dateTime = t.date
                ? RewrittenLine::dateTime(*t.date, t.start.value_or(QString()), t.end.value_or(QString()))
                : QString();
            said.append({ QStringLiteral("🗑  Event gelöscht → Marker entfernt: ") + title,
                Kind::removal, edits.size() });
            edits.append({ t, RewrittenLine::build(t, dateTime) });
            continue;
        }

        const QString date = CalendarService::formatDate(event->start);
        const QString startTime = CalendarService::formatTime(event->start);
        const QString endTime = CalendarService::formatTime(event->end);
        const bool unchanged = t.date == date && t.start && sameTime(*t.start, startTime)
            && (!t.end || sameTime(*t.end, endTime));
        if (!unchanged) {
            const QString newEnd = t.end ? endTime : QString();
            said.append({ QStringLiteral("↔️  Verschoben: ") + title + QStringLiteral(" → ") + date + u' '
                    + startTime + (t.end ? u'-' + endTime : QString()),
                Kind::move, edits.size() });
            edits.append(
                { t, RewrittenLine::build(t, RewrittenLine::dateTime(date, startTime, newEnd), *t.eventID) });
        }
        if (t.status == TaskStatus::done && event->start > now) {
            said.append({ QStringLiteral("💡 Erledigt, aber Event liegt in der Zukunft: ") + title
                + QStringLiteral(" — Event ggf. manuell löschen.") });
            ++hints;
        }
    }
    writeLines();

    out.printLine(QStringLiteral("\nSync: %1 verschoben, %2 Marker entfernt, %3 Hinweis(e).")
                      .arg(moved)
                      .arg(removed)
                      .arg(hints));
    if (git || moved > 0 || removed > 0) {
        Git::autoCommit(vault.root(),
            QStringLiteral("quorvel: sync (%1 verschoben, %2 entfernt)").arg(moved).arg(removed));
    }
    QStringList problems;
    if (!unwritten.isEmpty()) {
        problems << QStringLiteral("%1 Zeile(n) nicht geschrieben:\n  ").arg(unwritten.size())
                + unwritten.join(QStringLiteral("\n  "));
    }
    if (unchecked > 0) {
        problems << QStringLiteral(
                        "Kalender nicht vollständig lesbar — %1 Marker nicht geprüft und behalten:\n  ")
                        .arg(unchecked)
                + unreadable.join(QStringLiteral("\n  "));
    }
    if (!problems.isEmpty())
        return Failure { problems.join(u'\n') };
    return {};
}

} // namespace mirvo
