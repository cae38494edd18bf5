#pragma once

#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/TaskModel.h"
#include "support/CalendarStateRig.h"

#include <QProcess>

namespace mirvo::test {

// The state over a temporary vault and a temporary calendar store (Europe/Berlin, 13 July 2026,
// 10:00 on a clock the test moves), with the real calendar service and the real index.
struct TaskRig : CalendarStateRig
{
    ManualScheduler *clock = nullptr;

    explicit TaskRig(const std::function<void(Config &)> &configure = {})
    {
        auto scheduler = std::make_shared<ManualScheduler>();
        clock = scheduler.get();
        start({ configure, scheduler, 30 });
    }

    // The indexed task of a note's line.
    VaultTask task(const QString &relative, int line) const
    {
        for (const VaultTask &t : state->tasks().all())
            if (t.file == note(relative) && t.lineIndex == line)
                return t;
        ADD_FAILURE() << "no task on line " << line;
        return {};
    }
};

// A vault that is a Git repository with a bare remote.
inline QString git(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start("git", args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace mirvo::test
