// The window's state in a process of its own, for the test that kills it while it turns a task
// line into a task note. It reads the vault, converts the task on the given line of the note as the
// task's menu does, prints "converted" and ends. Arguments: <vault> <calendar folder> <note> <line>.

#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TaskNoteConversion.h"
#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) {
        std::fputs("usage: mirvo_converting_process <vault> <calendar folder> <note> <line>\n", stderr);
        return 64;
    }
    CalendarService service(std::make_shared<platform::CalendarStore>(args[1]));
    ServiceCalendarSource source(service);
    Config config;
    config.vaultPath = args[0];
    config.targetCalendarName = QStringLiteral("Mirvo");
    config.vaults = QList<VaultConfig>();
    AppState::Options options;
    options.watchVault = false;
    AppState state(config, source, options);
    const QDeadlineTimer deadline(60000);
    while (state.planning().isRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    const QString note = QDir(args[0]).filePath(args[2]);
    for (const VaultTask &task : state.tasks().all()) {
        if (task.file == note && task.lineIndex == args[3].toInt()) {
            if (!state.taskNoteConversion().convertToNote(task, false))
                return 1;
            std::fputs("converted\n", stdout);
            return 0;
        }
    }
    std::fputs("no such task\n", stderr);
    return 2;
}
