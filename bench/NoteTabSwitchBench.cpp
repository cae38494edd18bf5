// Switching between the tabs of two open 5,000-line notes in the window: a click on the other
// tab of the note tab bar, the open note's save check and load, the full styling pass of the
// note taken, and the synchronous repaint of the window with the editor, the pane around it and
// the tab bar.
#include "BenchMain.h"
#include "BenchNote.h"
#include "NoCalendar.h"
#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/config/Config.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/shell/MainView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

void clickTab(NoteTabBar &bar, const QString &file)
{
    const QPointF at = bar.tabRect(file).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent e(type, at, bar.mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
}

void switchTabs(benchmark::State &state)
{
    QTemporaryDir home;
    const QString vault = home.path() + QStringLiteral("/Vault");
    QDir().mkpath(vault);
    const QString first = vault + QStringLiteral("/Journal.md");
    const QString second = vault + QStringLiteral("/Minutes.md");
    const QString note = mirvo::bench::generatedNote();
    write(first, note);
    write(second, note + QStringLiteral("\nThe second note.\n"));

    Config config;
    config.vaultPath = vault;
    config.targetCalendarName = QStringLiteral("Mirvo");
    config.vaults = QList<VaultConfig> { VaultConfig { QStringLiteral("B0000000-0000-0000-0000-000000000002"),
        vault, QStringLiteral("Bench"), false, std::nullopt, std::nullopt } };
    // No calendar: the bench measures the note pane only.
    mirvo::bench::NoCalendar calendar;
    AppState::Options options;
    options.watchVault = false;
    AppState app(config, calendar, options);
    QDeadlineTimer indexed(30000);
    while (app.planning().isRunning() && !indexed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    MainView view(app);
    view.resize(1280, 800);
    view.show();
    app.note().open(first);
    app.note().open(second);
    QCoreApplication::processEvents();
    auto *bar = view.findChild<NoteTabBar *>();
    if (!bar) {
        state.SkipWithError("no tab bar");
        return;
    }
    bool toFirst = true;
    for (auto _ : state) {
        clickTab(*bar, toFirst ? first : second);
        view.repaint();
        toFirst = !toFirst;
    }
    state.counters["lines"] = double(note.count(u'\n'));
}

BENCHMARK(switchTabs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const mirvo::bench::BenchHome home;
    return mirvo::bench::runOffscreen(argc, argv);
}
