/*
 * Turns timed tasks of the vault into calendar events and links each task's line to its event. A
 * run picks the tasks from the index, finds or creates a block for each while it collects line
 * edits and messages, then writes the edits together and prints the messages in task order. The
 * calendar is changed before the notes, so a run can end with an event whose line lacks its
 * marker; the search for an existing block before each creation lets a later run pick that event
 * up.
 */
#include "core/commands/BlockCommand.h"
#include "core/vault/TaskLineWriter.h"

#include "core/calendar/CalendarService.h"
#include "core/commands/RewrittenLine.h"
#include "core/git/Git.h"
#include "core/vault/Vault.h"

#include <optional>

namespace mirvo {

namespace {
std::optional<QDateTime> parseDateTime(const QString &date, const QString &time)
{
    return CalendarService::parseDateTime(date + u' ' + time);
}

bool wanted(const VaultTask &t, const QString &today, bool all)
{
    // A task that already carries an event identifier is passed over, which keeps repeated runs
    // from blocking it again.
    if (t.status == TaskStatus::done || t.eventID || !t.start || !t.date)
        return false;
    // The dates are compared as text, which follows the calendar for the form 2026-07-13, year
    // first and zero-padded. Overdue tasks are left out even with `all`.
    return *t.date == today || (all && *t.date > today);
}
} // namespace

Done BlockCommand::run(const Config &config, bool all)
{
    // The temporary pointer returned by open() lives until the end of this full expression, so the
    // reference stays valid for the whole inner run.
    return run(config, all, *ConsoleCalendar::open(), ConsoleIo::standard(), QDateTime::currentDateTime());
}

Done BlockCommand::run(
    const Config &config, bool all, ConsoleCalendar &calendar, const ConsoleIo &out, const QDateTime &now)
{
    if (Done access = calendar.requestAccess(); !access.ok())
        return access;
    const Result<ConsoleCalendar::Target> targeted = calendar.targetCalendar(config);
    if (!targeted.ok())
        return Failure { targeted.error() };
    const ConsoleCalendar::Target &target = targeted.value();
    const QString today = CalendarService::formatDate(now.date());

    const Vault vault(config.vaultPath);
    QList<VaultTask> tasks;
    for (const VaultTask &t : vault.buildIndex().tasks()) {
        if (wanted(t, today, all))
            tasks << t;
    }
    if (tasks.isEmpty()) {
        out.printLine(
            QStringLiteral("Nichts zu blocken — keine terminierte Aufgabe mit Uhrzeit ohne Event gefunden."));
        return {};
    }

    const qint64 alarmMinutes = config.blockAlarmMinutes.value_or(5);
    int created = 0;
    // The lines are written after every block is made, each note once with all its lines. A line
    // that cannot be written stops only its own task: the others are still blocked, and the
    // failures are named at the end.
    QList<TaskLineWriter::Edit> edits;
    // What is said, in the order of the tasks: a text, or, for an edit, its text once the line is
    // written.
    QList<std::pair<QString, qsizetype>> said;
    QStringList unwritten;
    const auto writeLines = [&] {
        const TaskLineWriter::Result written = TaskLineWriter::updateLines(
            edits, TaskLineWriter::Reader::console, TaskLineWriter::Find::atIndex);
        for (const auto &[text, i] : said) {
            // -1 marks a plain message; any other value indexes both `edits` and the results in
            // `written.lines`, which run in parallel.
            if (i < 0) {
                out.printLine(text);
                continue;
            }
            const VaultTask &t = edits.at(i).task;
            if (!written.lines.at(i).ok()) {
                // The event stays; the next run finds it by title and start and marks the line then.
                unwritten << t.displayTitle() + QStringLiteral(" (") + vault.relativePath(t.file) + u':'
                        + QString::number(t.lineIndex + 1) + QStringLiteral("): ")
                        + written.lines.at(i).message;
                continue;
            }
            out.printLine(text);
            // Counts a task once its line is written, whether its event was made in this run or
            // found.
            ++created;
        }
    };
    for (const VaultTask &t : tasks) {
        const QString title = t.displayTitle();
        const std::optional<QDateTime> start = parseDateTime(*t.date, *t.start);
        if (!start) {
            said.append({ QStringLiteral("⚠️  Zeit nicht lesbar: ") + title, -1 });
            continue;
        }
        // An end that is missing or cannot be parsed falls back to the start plus the configured
        // block length.
        std::optional<QDateTime> end = t.end ? parseDateTime(*t.date, *t.end) : std::nullopt;
        if (!end)
            end = start->addSecs(config.blockDurationMinutes() * 60);

        std::optional<ConsoleCalendar::Event> event = calendar.existingBlock(title, *start, target);
        if (!event) {
            ConsoleCalendar::NewBlock block;
            block.title = title;
            block.start = *start;
            block.end = *end;
            block.notes = QStringLiteral("Zeitblock aus quorvel\nQuelle: ") + vault.relativePath(t.file)
                + u':' + QString::number(t.lineIndex + 1);
            // A negative setting makes the block without an alarm; 0 still sets one, at the start
            // itself.
            if (alarmMinutes >= 0)
                block.alarmMinutesBefore = alarmMinutes;
            // A failed creation ends the run at this task, while an unreadable time skips just its
            // own task.
            Result<ConsoleCalendar::Event> made = calendar.createBlock(block, target);
            if (!made.ok()) {
                // The blocks made so far are linked to their lines before the error is said.
                writeLines();
                return Failure { made.error() };
            }
            event = std::move(made).value();
        }

        const QString endText = t.end ? *t.end : CalendarService::formatTime(*end);
        // edits.size() is read before the append that follows, so it is the index of this task's
        // own edit: 0 for the first. With the two statements swapped, the message would point one
        // past its edit.
        said.append({ QStringLiteral("✓ Geblockt: ") + title + QStringLiteral(" (") + *t.date + u' '
                + *t.start + QStringLiteral(") → ") + target.title,
            edits.size() });
        edits.append({ t,
            RewrittenLine::build(
                t, RewrittenLine::dateTime(*t.date, *t.start, endText), event->identifier) });
    }
    writeLines();

    const QString summary = QString::number(created) + QStringLiteral(" Event(s) erstellt");
    if (unwritten.isEmpty())
        out.printLine(u'\n' + summary + u'.');
    // The commit comes before the failure is returned, so the lines that could be written are
    // committed even when others were not.
    Git::autoCommit(vault.root(),
        QStringLiteral("quorvel: ") + QString::number(created)
            + QStringLiteral(" Zeitblock/Zeitblöcke erstellt"));
    if (!unwritten.isEmpty()) {
        return Failure { summary
            + QStringLiteral(", %1 Zeile(n) nicht geschrieben:\n  ").arg(unwritten.size())
            + unwritten.join(QStringLiteral("\n  ")) };
    }
    return {};
}

} // namespace mirvo
