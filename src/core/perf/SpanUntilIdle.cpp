/*
 * Collects named spans in a list and records them all together when the event dispatcher is about
 * to block. The first waiting span makes the signal connection and finishAll removes it, so one
 * connection serves the whole batch. List and connection have no lock; they rely on spanUntilIdle
 * turning away calls from other threads.
 */
#include "core/perf/SpanUntilIdle.h"

#include "core/perf/Perf.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstring>
#include <vector>

namespace mirvo {

namespace {
struct Pending
{
    // Only the pointer is kept, so the text must outlive the wait, as a string literal does.
    const char *name;
    std::int64_t units;
    QElapsedTimer timer;
};

std::vector<Pending> &pending()
{
    static std::vector<Pending> list;
    return list;
}

QMetaObject::Connection &idleConnection()
{
    static QMetaObject::Connection c;
    return c;
}

void finishAll()
{
    QObject::disconnect(idleConnection());
    idleConnection() = QMetaObject::Connection();
    auto spans = std::move(pending());
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    pending().clear();
    for (const Pending &p : spans)
        PerfStats::record(p.name, std::uint64_t(p.timer.nsecsElapsed()), p.units);
}
} // namespace

void spanUntilIdle(const char *name, std::int64_t units)
{
    if (!PerfStats::isEnabled())
        return;
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    for (Pending &p : pending()) {
        // Compares the text, since equal literals in different source files may have different
        // addresses.
        if (std::strcmp(p.name, name) == 0) {
            p.units += units;
            return;
        }
    }
    Pending p { name, units, {} };
    p.timer.start();
    pending().push_back(p);
    if (!idleConnection()) {
        auto *dispatcher = QAbstractEventDispatcher::instance(app->thread());
        if (!dispatcher) {
            // Without a dispatcher no idle signal can come, so the span ends here with hardly any
            // time on it.
            finishAll();
            return;
        }
        idleConnection()
            = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, finishAll);
    }
}

int pendingIdleSpansForTesting()
{
    return int(pending().size());
}

} // namespace mirvo
