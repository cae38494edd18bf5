#pragma once

#include "core/appstate/StatusModel.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/PopoverRig.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace mirvo::test {

// The state over a temporary vault and calendar store, in Berlin with an English interface, ready
// for a new-task sheet: the configuration as a test wants it, time blocking by hand only, so that
// a written line stays as the sheet wrote it.
struct SheetRig : AmericanEnglish, CalendarStateRig
{
    explicit SheetRig(std::function<void(Config &)> configure = {})
    {
        start({ [configure](Config &config) {
                   config.autoBlockTasks = false;
                   if (configure)
                       configure(config);
               },
            {}, 30 });
    }
    ~SheetRig() { settle(); }

    NewTaskDraft draft(TaskStatus status = TaskStatus::open, const std::optional<CalendarSlot> &slot = {})
    {
        NewTaskDraft d(newTaskPortsOf(*state));
        d.appear(status, slot);
        return d;
    }
    QString status() const { return state->status().text(); }
    Khal khal() const { return Khal(home.home, home.root + "/Lokal/mirvo"); }
};

// A wall-clock time in Berlin.
inline QDateTime berlin(QDate day, QTime time)
{
    return platform::LocalTime::at(day, time, QTimeZone("Europe/Berlin"));
}

inline CalendarSlot slotOn(QDate day, QTime from, QTime to)
{
    return CalendarSlot { QUuid::createUuid(), berlin(day, from), berlin(day, to) };
}

// The task lines of a folder as a plain search finds them: every "- [ ]"-style line, without the
// file names; empty when ripgrep is not installed.
inline QStringList ripgrepTaskLines(const QString &folder)
{
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    if (rg.isEmpty())
        return {};
    QProcess p;
    p.start(rg, { "--no-filename", "--no-line-number", "--no-heading", "^\\s*[-*] \\[[ xX/>-]\\] ", folder });
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace mirvo::test
