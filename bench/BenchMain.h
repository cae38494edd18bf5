#pragma once

// The main() of a benchmark program over widgets: the offscreen platform (no display needed), an
// application object around the run, and optionally a HOME of its own.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace mirvo::bench {

// A temporary HOME with its XDG folders and the calendar folder inside it, so that nothing the
// state or the window stores lands in the real one.
struct BenchHome
{
    QTemporaryDir dir;

    BenchHome()
    {
        const QByteArray home = dir.path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("MIRVO_CALENDAR_DIR", home + "/calendars");
    }
};

// Runs the registered benchmarks; `beforeQuit` drops what must go before the application object.
inline int runOffscreen(int argc, char **argv, const std::function<void()> &beforeQuit = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

} // namespace mirvo::bench
