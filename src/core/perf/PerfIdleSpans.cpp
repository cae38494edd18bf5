#include "core/perf/Perf.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <vector>

namespace mirvo {

namespace {

struct Pending
{
    Perf::Clock clock;
    std::int64_t triggers = 0;
    std::int64_t units = 0;
};

// At most one per name; touched on the main thread only, so it needs no lock.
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

// The loop finished its pass and is about to wait: every pending span ends here, once.
void finishAll()
{
    QObject::disconnect(idleConnection());
    idleConnection() = QMetaObject::Connection();
    std::vector<Pending> spans;
    spans.swap(pending());
    for (Pending &p : spans)
        p.clock.stop(p.units > 0 ? p.units : p.triggers);
}

} // namespace

void Perf::spanUntilIdle(const char *name, std::int64_t units)
{
    if (!PerfStats::isEnabled() && !SignpostLog::isRecording())
        return;
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    for (Pending &p : pending()) {
        if (std::strcmp(p.clock.name, name) == 0) {
            p.triggers += 1;
            p.units += units;
            return;
        }
    }
    pending().push_back(Pending { Clock::start(name), 1, units });
    if (idleConnection())
        return;
    auto *dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher) {
        // No loop will ever go idle to end it: end it now rather than keep it forever.
        finishAll();
        return;
    }
    // Connected last, so it runs after whatever else waits for the same moment.
    idleConnection() = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, finishAll);
}

int Perf::pendingForTesting()
{
    return int(pending().size());
}

} // namespace mirvo
