// The window app's start and a keystroke on a generated vault, side by side with a plain Qt window
// (plain_window: a QTreeView over a QFileSystemModel beside a QTextEdit, a program that links Qt
// Widgets alone) on the same vault. The window here links its libraries as the program's window
// module does: the media code is loaded from its own module only when used. Each figure comes from
// a fresh process:
//   paint   start of the process to the first paint of its window
//   idle    start until the main thread is idle with the sidebar filled (the index published,
//           the vault's top level listed; the plain window: its model's root loaded), and the
//           main thread's CPU time until then
//   key     main-thread CPU time of one keystroke that adds a new #tag in a note of the vault
//           root, through the real editor, its save and the index update, from the key event until
//           the publication carrying the tag was applied and the views' updates it queued ran
//           (the window only); the wall time until then, which includes the editor's save delay,
//           beside it; typed once the start-up work is done: the first automatic blocking pass
//           (which looks at every task, after the first rest in typing), the pass after it,
//           which looks at the notes the first one rewrote, and the vault watcher's report of
//           those rewrites
//   peak    the process's peak resident memory, the vault indexed
//   anon    the anonymous memory resident at idle (heaps, stacks: the program's own data), and
//   file    the file pages resident then (libraries, fonts: what any Qt window maps); a line per
//           size gives the window's peak and anonymous memory above the plain window's
//   pass    main-thread CPU time of the first blocking pass and of the settling pass after it
//           (the window only): the call, and every event handled while the pass was going on
//           (its steps, and whatever else ran between them: an upper bound); the time from the
//           start of the process until the first pass was done
//   slice   the longest the main thread was busy without turning its event loop (one event
//           handed out by the loop, with all it sent on) between the start of the loop and idle;
//           beside it the longest such slice that ran blocking work (the window only)
//
//   window_start [N...]                    the comparison at N notes (default 10000 50000); vaults
//                                          in $MIRVO_BENCH_VAULTS as vault_index makes them; the
//                                          median of $MIRVO_BENCH_RUNS runs (default 1), the plain
//                                          window's and ours taking turns; min/median/max beside
//   window_start --child VAULT LAUNCH_NS   one measured run of the window (the comparison starts
//                                          these, and plain_window for the plain one); with
//                                          $MIRVO_BENCH_PERF_CTL, a `perf record --control` fifo,
//                                          perf samples the keystroke only
//
// Run it under a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "VaultGenerator.h"
#include "WindowProbe.h"
#include "core/appstate/AppState.h"
#include "core/appstate/BlockingConsent.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/TimeBlocking.h"
#include "core/calendar/CalendarService.h"
#include "core/config/Config.h"
#include "core/perf/Perf.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultWatcher.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/FileHooks.h"
#include "ui/shell/MainView.h"
#include "ui/shell/MainWindow.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

using namespace mirvo;
using namespace mirvo::bench;

namespace {

void sendKey(QWidget *to, int key, const QString &text);

void type(QWidget *to, const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u'#' ? int(Qt::Key_NumberSign)
            : c == u' '           ? int(Qt::Key_Space)
                                  : int(Qt::Key_A) + (c.unicode() - u'a');
        sendKey(to, key, c);
    }
}

void sendKey(QWidget *to, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

// With MIRVO_BENCH_PERF_CTL naming the control fifo of `perf record --control fifo:... --delay=-1`:
// perf samples the keystroke only.
void perfControl(const char *command)
{
    const QByteArray fifo = qgetenv("MIRVO_BENCH_PERF_CTL");
    if (fifo.isEmpty())
        return;
    QFile ctl(QString::fromLocal8Bit(fifo));
    if (ctl.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ctl.write(QByteArray(command) + '\n');
}

// Whether a blocking pass is still writing in steps after its call returned.
bool passGoingOn(const TimeBlocking &blocking)
{
    return blocking.passRunning();
}

// With MIRVO_PERF=1: where the time since the last call went, on stderr.
void printSpans()
{
    for (const auto &[name, e] : PerfStats::snapshot().entries)
        std::fprintf(stderr, "  %-28s %5llu calls %9.2f ms, longest %7.2f ms\n", qPrintable(name),
            static_cast<unsigned long long>(e.count), double(e.nanos) / 1e6, double(e.maxNanos) / 1e6);
    PerfStats::resetForTesting();
}

int runMirvo(const QString &vault, qint64 launchNs)
{
    Config config;
    config.vaultPath = vault;
    config.targetCalendarName = QStringLiteral("Mirvo");
    config.vaults = QList<VaultConfig> { VaultConfig { QStringLiteral("B0000000-0000-0000-0000-000000000001"),
        vault, QStringLiteral("Bench"), false, std::nullopt, std::nullopt } };
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    // As the window app starts: window, state, view, shown.
    AppActions actions;
    MainWindow window(actions);
    CalendarService service;
    ServiceCalendarSource source(service);
    AppState state(config, source, AppState::Options {});
    actions.setState(&state);
    FileHooks::install(state, &window);
    window.install(new MainView(state, &window));

    // A note at the top of the vault (its row is shown from the start) whose tags count.
    QString note;
    for (const QString &name : QDir(vault).entryList({ QStringLiteral("*.md") }, QDir::Files, QDir::Name)) {
        QFile f(vault + u'/' + name);
        if (f.open(QIODevice::ReadOnly) && !f.readAll().contains("aufgaben: nein")) {
            note = f.fileName();
            break;
        }
    }
    const auto tagShown = [&](const QString &tag) {
        for (const TagCount &t : state.index().hashTags())
            if (t.tag == tag)
                return true;
        return false;
    };
    const auto indexed = [&] { return !state.planning().isRunning() && !state.index().allNotes().isEmpty(); };
    // The first automatic blocking pass looks at every task of the vaults; it runs after the
    // refresh that follows the first rest in typing. It blocks the vault's due timed tasks and
    // rewrites their lines, and the publication of those notes hands them to the next pass. Both
    // are start-up work, not the keystroke's: they are waited for before the measured key, and
    // their main-thread times reported apart.
    // A pass may go on in steps after its call returned; each of the first two is accounted
    // until it is done.
    auto &app = *static_cast<ProbeApplication *>(qApp);
    const auto going = [&] { return passGoingOn(state.timeBlocking()); };
    app.during = going;
    struct Account
    {
        double call = 0;
        double claimedBefore = 0;
        bool open = false;
    };
    Account accounts[2];
    int passes = 0;
    const auto close = [&] {
        for (int i = 0; i < 2; ++i) {
            Account &a = accounts[i];
            if (!a.open || going())
                continue;
            a.open = false;
            print(i == 0 ? "pass_cpu_ms" : "settle_cpu_ms", a.call + app.claimedCpuMs - a.claimedBefore);
            if (i == 0)
                print("pass_end_ms", double(monotonicNs() - launchNs) / 1e6);
        }
    };
    const auto pass = [&] {
        const double cpu = threadCpuMs();
        app.claimNow = true;
        state.timeBlocking().autoBlockScheduledTasks();
        if (++passes <= 2)
            accounts[passes - 1] = Account { threadCpuMs() - cpu, app.claimedCpuMs, true };
        close();
    };
    // Idle with no pass going on.
    const auto settled = [&] { return indexed() && !going(); };
    const auto noteOpen = [&] { return settled() && state.note().openedFile().has_value(); };
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, close);
    closer.start(2);
    state.setHooks({ {}, pass, {}, {} });
    // The vault is new to this home, so the window asks before its first pass blocks the tasks that
    // were already there; the benchmark answers as a person who wants them in the calendar.
    QObject::connect(&state.blockingConsent(), &BlockingConsent::questionChanged, &window, [&state] {
        if (state.blockingConsent().question())
            QTimer::singleShot(0, &state, [&state] {
                if (state.blockingConsent().question())
                    state.blockingConsent().answer(BlockingConsent::Answer::blockThem);
            });
    });

    FirstPaint paint;
    qApp->installEventFilter(&paint);
    paint.then = [&] {
        print("paint_ms", double(monotonicNs() - launchNs) / 1e6);
        whenIdle(indexed, [&](qint64 since) {
            print("idle_ms", double(since - launchNs) / 1e6);
            print("idle_cpu_ms", threadCpuMs());
            print("slice_ms", app.longestMs);
            if (qEnvironmentVariableIntValue("MIRVO_PERF") == 1)
                std::fprintf(
                    stderr, "  longest slice: %.1f ms, %s\n", app.longestMs, qPrintable(app.longestWhat));
            app.watching = false;
            printMemory();
            printSpans();
            // The note is opened once the first pass is done: the events it claims are its own.
            whenIdle(settled, [&](qint64) { state.note().open(note); });
            whenIdle(noteOpen, [&](qint64) {
                auto *editor = window.findChild<CheckboxTextView *>();
                if (!editor || !QFileInfo(note).exists()) {
                    std::fprintf(stderr, "no editor (%d) or note %s\n", editor != nullptr, qPrintable(note));
                    QApplication::quit();
                    return;
                }
                editor->setFocus();
                editor->moveCursor(QTextCursor::End);
                sendKey(editor, Qt::Key_Return, QStringLiteral("\n"));
                type(editor, QStringLiteral("x #neuta"));
                // The text so far saved and indexed, the first blocking pass done after the rest in
                // typing and the notes it rewrote published: the pass that a later rest would start
                // runs now; then the next key adds a tag of its own.
                whenIdle([&] { return settled() && tagShown(QStringLiteral("#neuta")) && passes >= 1; },
                    [&, editor](qint64) {
                        pass();
                        // The vault watcher reports the notes both passes rewrote once its gathering
                        // time is over; that echo of their own writes is theirs, not the key's.
                        QTimer::singleShot(VaultWatcher::kLatencyMs + 200, &window, [&, editor] {
                            whenIdle(settled, [&, editor](qint64) {
                                print("pass_slice_ms", app.longestClaimedMs);
                                app.during = nullptr;
                                closer.stop();
                                PerfStats::resetForTesting();
                                perfControl("enable");
                                const double cpu = threadCpuMs();
                                const qint64 wall = monotonicNs();
                                // The clock stops once the publication that carries the new tag was
                                // applied and the updates it queued for the views ran: the idle turns of
                                // the event loop after it are none of the keystroke's work.
                                auto *watch = new QObject(&window);
                                QObject::connect(&state.planning(), &PlanningRefresh::published, watch,
                                    [&, watch, cpu, wall] {
                                        if (!tagShown(QStringLiteral("#neutag")))
                                            return;
                                        QTimer::singleShot(0, watch, [&, watch, cpu, wall] {
                                            const double used = threadCpuMs() - cpu;
                                            const qint64 applied = monotonicNs();
                                            perfControl("disable");
                                            print("key_cpu_ms", used);
                                            printSpans();
                                            print("key_wall_ms", double(applied - wall) / 1e6);
                                            watch->deleteLater();
                                            QApplication::quit();
                                        });
                                    });
                                sendKey(editor, Qt::Key_G, QStringLiteral("g"));
                            });
                        });
                    });
            });
        });
    };
    window.show();
    app.watching = true;
    return QApplication::exec();
}

// One run of a fresh process of the mode on a fresh copy of the vault: its figures by name.
std::map<QString, double> runOnce(const QString &mode, const QString &generated)
{
    // A fresh copy for each run: the window writes to its vault (the typed tag, the time blocks of
    // today's tasks).
    QTemporaryDir copy;
    const QString vault = copy.filePath(QStringLiteral("vault"));
    QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), generated, vault });
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 launch = monotonicNs();
    if (mode == QStringLiteral("plain"))
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/plain_window"),
            { vault, QString::number(launch) });
    else
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--child"), vault, QString::number(launch) });
    child.waitForFinished(300'000);
    std::map<QString, double> out;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2)
            out[QString::fromLatin1(f[0])] = f[1].toDouble();
    }
    return out;
}

// The smallest, median and largest value of each figure of each mode.
using Spread = std::map<QString, std::map<QString, QList<double>>>;

// Each figure of each mode over `runs` fresh processes, the modes' runs taking turns so that a
// change in the machine's load falls on both alike.
Spread measure(const QStringList &modes, const QString &generated, int runs)
{
    std::map<QString, std::map<QString, QList<double>>> seen;
    for (int i = 0; i < runs; ++i)
        for (const QString &mode : modes)
            for (const auto &[name, value] : runOnce(mode, generated))
                seen[mode][name].append(value);
    Spread out;
    for (auto &[mode, figures] : seen)
        for (auto &[name, values] : figures) {
            std::sort(values.begin(), values.end());
            out[mode][name] = { values.first(), values[values.size() / 2], values.last() };
        }
    return out;
}

qint64 contentBytes(const QString &root)
{
    qint64 bytes = 0;
    for (const auto &f : Vault::files(root, { QStringLiteral("md") }).value_or(QList<Vault::ListedFile> {}))
        bytes += QFileInfo(f.path).size();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        const qint64 launch = QByteArray(argv[3]).toLongLong();
        QTemporaryDir home;
        useOwnHome(home);
        ProbeApplication app(argc, argv);
        return runMirvo(QString::fromLocal8Bit(argv[2]), launch);
    }
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = { 10000, 50000 };
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("load average: %s", loadavg.readAll().constData());
    std::printf("%-7s %-6s %9s %9s %13s %9s %11s %12s %10s %12s %13s %14s %12s %14s %10s %10s\n", "notes",
        "window", "paint ms", "idle ms", "idle cpu ms", "slice ms", "key cpu ms", "key wall ms", "peak MiB",
        "content MiB", "pass cpu ms", "settle cpu ms", "pass end ms", "pass slice ms", "anon MiB",
        "file MiB");
    for (const int notes : sizes) {
        // A copy: the window writes to its vault (the typed tag, time blocks of today's tasks).
        QTemporaryDir copy;
        const QString vault = copy.filePath(QStringLiteral("vault"));
        QProcess::execute(
            QStringLiteral("cp"), { QStringLiteral("-a"), bench::generatedVaultRoot(notes), vault });
        const double content = double(contentBytes(vault)) / 1048576.0;
        const Spread spread = measure({ QStringLiteral("plain"), QStringLiteral("mirvo") }, vault,
            qMax(1, qEnvironmentVariableIntValue("MIRVO_BENCH_RUNS")));
        std::map<QString, std::map<QString, double>> of;
        for (const QString &mode : { QStringLiteral("plain"), QStringLiteral("mirvo") }) {
            auto &m = of[mode];
            const auto figures = spread.find(mode);
            if (figures != spread.end())
                for (const auto &[name, values] : figures->second)
                    m[name] = values[1];
            std::printf("%-7d %-6s %9.0f %9.0f %13.0f %9.1f %11.1f %12.0f %10.1f %12.1f %13.1f %14.1f %12.0f "
                        "%14.1f %10.1f %10.1f\n",
                notes, qPrintable(mode), m["paint_ms"], m["idle_ms"], m["idle_cpu_ms"], m["slice_ms"],
                m["key_cpu_ms"], m["key_wall_ms"], m["peak_kb"] / 1024.0, content, m["pass_cpu_ms"],
                m["settle_cpu_ms"], m["pass_end_ms"], m["pass_slice_ms"], m["anon_kb"] / 1024.0,
                m["file_kb"] / 1024.0);
            // The spread of the start's figures over the runs.
            std::printf("        min/median/max ms:");
            for (const char *figure : { "paint_ms", "idle_ms", "slice_ms", "pass_cpu_ms", "settle_cpu_ms",
                     "pass_end_ms", "pass_slice_ms" }) {
                if (figures == spread.end())
                    break;
                const auto it = figures->second.find(QString::fromLatin1(figure));
                if (it != figures->second.end())
                    std::printf(" %s %.0f/%.0f/%.0f", figure, it->second[0], it->second[1], it->second[2]);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        // What the window costs beyond any Qt window showing the same vault, and against the notes'
        // content: the whole peak, and the anonymous memory resident at idle.
        const auto above
            = [&](const char *figure) { return (of["mirvo"][figure] - of["plain"][figure]) / 1024.0; };
        std::printf(
            "%-7d mirvo above plain: peak %.1f MiB (%.2fx content), anon at idle %.1f MiB (%.2fx content); "
            "whole peak %.2fx content\n",
            notes, above("peak_kb"), above("peak_kb") / content, above("anon_kb"), above("anon_kb") / content,
            of["mirvo"]["peak_kb"] / 1024.0 / content);
    }
    return 0;
}
