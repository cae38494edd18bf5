#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QFile;

namespace mirvo {

// A plain-text report of the latest recording attempt in "aufnahme.log": which device the engine
// chose, what it noticed and how the attempt ended, so that a failed or silent recording can be
// diagnosed afterwards. Any thread may call it; lines carry the moment of the call, and the file
// work happens on the log's own thread in call order, so no caller waits for the disk. Every file
// error is swallowed: logging never fails the caller.
class RecordingLog
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `clock` gives the current time; the system clock when empty.
    explicit RecordingLog(Clock clock = {});
    // Writes what is queued, then ends the log's thread.
    ~RecordingLog();
    RecordingLog(const RecordingLog &) = delete;
    RecordingLog &operator=(const RecordingLog &) = delete;

    // The one log of the program, created on first use.
    static RecordingLog &shared();
    // "aufnahme.log" in the logs folder, which is created on the way (a failure is ignored).
    static QString filePath();

    // Starts a new report: the file is replaced by the header with the start time and `title`.
    void begin(const QString &title);
    // Appends one line timed from the report's start.
    void note(const QString &message);
    // Appends one timed line and closes the file.
    void finish(const QString &message);

    // Returns once every line queued before the call is in the file (for readers of the file such
    // as the diagnostics export).
    void waitForPending();

private:
    void enqueue(std::function<void()> job);
    void run();
    void open(const QString &path);
    void close();

    Clock m_clock;
    std::mutex m_startedMutex;
    std::chrono::system_clock::time_point m_started;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::function<void()>> m_jobs;
    std::uint64_t m_queued = 0;
    std::uint64_t m_done = 0;
    bool m_stopping = false;

    // Held for every file operation: one writer at a time, whoever runs it.
    std::mutex m_fileMutex;
    std::unique_ptr<QFile> m_handle;

    std::thread m_thread;
};

} // namespace mirvo
