#pragma once

// What the window benchmark's two children share: the clocks, the figures of /proc/self/status,
// the first paint, the quiet spell that marks the end of the start, the main thread's slices, and
// the lines the parent reads ("name value").
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace mirvo::bench {

inline qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A figure of /proc/self/status in KiB ("VmHWM", "RssAnon", "RssFile").
inline long statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return 0;
}

// Notes the end of the first paint of any widget of the process.
class FirstPaint : public QObject
{
public:
    std::function<void()> then;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && then && watched->isWidgetType()) {
            auto done = std::move(then);
            then = nullptr;
            QTimer::singleShot(0, this, std::move(done));
        }
        return false;
    }
};

// Calls back once the condition holds and the event loop then turned every few milliseconds for
// a while without a long event in between: the time it reports is the start of that quiet spell.
inline void whenIdle(std::function<bool()> ready, std::function<void(qint64 quietSinceNs)> then)
{
    constexpr qint64 kGapNs = 30'000'000;
    constexpr int kQuietTicks = 20;
    auto *timer = new QTimer();
    timer->setInterval(5);
    auto last = std::make_shared<qint64>(monotonicNs());
    auto since = std::make_shared<qint64>(0);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const qint64 now = monotonicNs();
        const bool quiet = now - *last < kGapNs && ready();
        *last = now;
        if (!quiet) {
            *ticks = 0;
            return;
        }
        if ((*ticks)++ == 0)
            *since = now;
        if (*ticks >= kQuietTicks) {
            timer->stop();
            timer->deleteLater();
            then(*since);
        }
    });
    timer->start();
}

// The application of a measured child: times every event the main loop hands out (a slice: the
// main thread busy without turning its loop). Events sent from within another one belong to its
// slice. While `watching`, the longest slice is kept with what it was; `during` is asked at the
// start of each slice and may claim it (its CPU time goes to `claimedCpuMs`, its length counts
// for `longestClaimedMs`).
class ProbeApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool watching = false;
    double longestMs = 0;
    QString longestWhat;
    std::function<bool()> during;
    double claimedCpuMs = 0;
    double longestClaimedMs = 0;
    // Set by the measured code from within a slice: the slice is claimed as well.
    bool claimNow = false;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return nested(receiver, event);
        const bool claimed = during && during();
        claimNow = false;
        const qint64 wall = monotonicNs();
        const double cpu = threadCpuMs();
        const bool handled = nested(receiver, event);
        const double ms = double(monotonicNs() - wall) / 1e6;
        if (claimed || claimNow) {
            claimedCpuMs += claimed ? threadCpuMs() - cpu : 0;
            longestClaimedMs = std::max(longestClaimedMs, ms);
        }
        if (watching && ms > longestMs) {
            longestMs = ms;
            // The receiver may be gone (a deferred delete): only its type is kept, read before.
            longestWhat = m_what;
        }
        return handled;
    }

private:
    bool nested(QObject *receiver, QEvent *event)
    {
        if (m_depth == 0 && watching)
            m_what = QString::fromLatin1(receiver->metaObject()->className()) + QStringLiteral(" event ")
                + QString::number(int(event->type()));
        ++m_depth;
        struct Leave
        {
            int &depth;
            ~Leave() { --depth; }
        } leave { m_depth };
        return QApplication::notify(receiver, event);
    }

    int m_depth = 0;
    QString m_what;
};

inline void print(const char *name, double value)
{
    std::printf("%s %.1f\n", name, value);
    std::fflush(stdout);
}

// The memory figures of a run, the vault indexed: the peak of the whole process, and what is
// resident now split into anonymous pages (the heaps and stacks: what the program's own data
// costs) and file pages (the libraries, fonts and other files mapped, which any Qt window maps).
inline void printMemory()
{
    print("peak_kb", double(statusKb("VmHWM")));
    print("anon_kb", double(statusKb("RssAnon")));
    print("file_kb", double(statusKb("RssFile")));
}

// A HOME of the child's own, for as long as it lives: the configuration, caches and calendar of a
// first start.
inline void useOwnHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
}

} // namespace mirvo::bench
