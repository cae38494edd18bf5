/*
 * Counts begin and end marks per name in a process-wide map behind a mutex. Ids are not stored:
 * they only decide whether a mark counts, since 0 is ignored. begin and end do not ask the
 * recording flag, so a span opened while recording can still close after the switch went off.
 */
#include "core/perf/SignpostLog.h"

#include <QMutex>

namespace mirvo {

namespace {

struct Marks
{
    QMutex mutex;
    std::map<QString, SignpostLog::Counts> counts;
};

Marks &marks()
{
    static Marks m;
    return m;
}

std::atomic<std::uint64_t> g_nextId { 1 };

} // namespace

bool SignpostLog::decideRecording()
{
    const bool on = qEnvironmentVariable("MIRVO_SIGNPOSTS") == u"1";
    s_recording.store(on ? 1 : 0, std::memory_order_relaxed);
    return on;
}

std::uint64_t SignpostLog::makeId()
{
    // The atomic add alone keeps ids of concurrent callers apart, so no stronger order is needed;
    // counting starts at 1 because 0 means no span.
    return g_nextId.fetch_add(1, std::memory_order_relaxed);
}

void SignpostLog::begin(const char *name, std::uint64_t id)
{
    if (id == 0)
        return;
    Marks &m = marks();
    QMutexLocker lock(&m.mutex);
    m.counts[QString::fromLatin1(name)].begins += 1;
}

void SignpostLog::end(const char *name, std::uint64_t id)
{
    if (id == 0)
        return;
    Marks &m = marks();
    QMutexLocker lock(&m.mutex);
    m.counts[QString::fromLatin1(name)].ends += 1;
}

SignpostLog::Counts SignpostLog::counts(const char *name)
{
    Marks &m = marks();
    QMutexLocker lock(&m.mutex);
    const auto it = m.counts.find(QString::fromLatin1(name));
    // Looked up with find, so asking for an unknown name gives zeros without adding it to
    // allCounts.
    return it == m.counts.end() ? Counts() : it->second;
}

std::map<QString, SignpostLog::Counts> SignpostLog::allCounts()
{
    Marks &m = marks();
    QMutexLocker lock(&m.mutex);
    return m.counts;
}

void SignpostLog::setRecordingForTesting(bool on)
{
    s_recording.store(on ? 1 : 0);
}

void SignpostLog::forgetRecordingForTesting()
{
    s_recording.store(-1);
}

void SignpostLog::resetForTesting()
{
    Marks &m = marks();
    QMutexLocker lock(&m.mutex);
    m.counts.clear();
}

} // namespace mirvo
