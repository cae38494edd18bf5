/*
 * Queues log work as jobs that a single thread runs in order, so callers do not wait for file
 * writes. A begin replaces the file and leaves it open, a note appends one line, and a finish
 * closes the file after the lines queued before it; a later note opens it again. m_queueMutex
 * guards the queue and its counters, m_fileMutex the open handle.
 */
#include "recording/capture/RecordingLog.h"

#include "platform/paths/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace mirvo {

// m_started is set by calling m_clock, so m_clock must stay declared before it.
RecordingLog::RecordingLog(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
    , m_started(m_clock())
{
    m_thread = std::thread([this] { run(); });
}

// The thread leaves its loop only with an empty queue, so the join waits until pending lines are
// handled.
RecordingLog::~RecordingLog()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_thread.join();
    std::lock_guard lock(m_fileMutex);
    close();
}

RecordingLog &RecordingLog::shared()
{
    static RecordingLog log;
    return log;
}

QString RecordingLog::filePath()
{
    const QString folder = platform::Paths::logsDir();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/aufnahme.log");
}

void RecordingLog::begin(const QString &title)
{
    const auto now = m_clock();
    {
        std::lock_guard lock(m_startedMutex);
        m_started = now;
    }
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const QString stamp = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
    const QByteArray header
        = (QStringLiteral("Mirvo — Aufnahme\n") + stamp + QLatin1Char('\n') + title + QStringLiteral("\n\n"))
              .toUtf8();
    const QString path = filePath();
    enqueue([this, header, path] {
        // The old handle goes first, or it would still refer to the replaced file. Without a
        // commit QSaveFile leaves the previous file as it was.
        close();
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(header) == header.size())
            file.commit();
        open(path);
    });
}

void RecordingLog::note(const QString &message)
{
    // Taken on the calling thread, so the line shows when the event happened, not when it was
    // written.
    const auto now = m_clock();
    std::chrono::system_clock::time_point started;
    {
        std::lock_guard lock(m_startedMutex);
        started = m_started;
    }
    const double elapsed = std::chrono::duration<double>(now - started).count();
    // Qt formats numbers here without the locale: the decimal point stays a point.
    const QByteArray line = (QString::asprintf("%8.3f  ", elapsed) + message + QLatin1Char('\n')).toUtf8();
    const QString path = filePath();
    enqueue([this, line, path] {
        if (!m_handle)
            open(path);
        if (m_handle)
            m_handle->write(line);
    });
}

void RecordingLog::finish(const QString &message)
{
    note(message);
    enqueue([this] { close(); });
}

void RecordingLog::waitForPending()
{
    std::unique_lock lock(m_queueMutex);
    // Jobs queued later do not prolong the wait: with 5 queued and 3 done it ends at 5. A job must
    // not call this, as it would wait for itself.
    const std::uint64_t target = m_queued;
    m_queueChanged.wait(lock, [&] { return m_done >= target; });
}

void RecordingLog::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_jobs.push_back(std::move(job));
        ++m_queued;
    }
    m_queueChanged.notify_all();
}

void RecordingLog::run()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Unlocked while the job runs, so that callers can queue more during a slow write.
        lock.unlock();
        {
            std::lock_guard fileLock(m_fileMutex);
            job();
        }
        lock.lock();
        ++m_done;
        m_queueChanged.notify_all();
    }
}

void RecordingLog::open(const QString &path)
{
    // Opened unbuffered, so a written line is not still held in the program's memory if it
    // crashes.
    auto file = std::make_unique<QFile>(path);
    // Append mode creates a missing file and puts every write at its end.
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        m_handle = std::move(file);
}

void RecordingLog::close()
{
    m_handle.reset();
}

} // namespace mirvo
