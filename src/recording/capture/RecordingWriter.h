#pragma once

#include "recording/capture/MonoRing.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace mirvo {

class AacFileWriter;

// The output file of one recording with the thread that encodes it: the capture thread hands mono
// blocks over through a lock-free ring and never waits for the encoder or the disk.
class RecordingWriter
{
public:
    // Creates the file and starts the writer thread; none with the reason in `error` (the file
    // is then gone again).
    static std::unique_ptr<RecordingWriter> create(const QString &path, int sampleRate, QString *error);
    // Finishes the file when `finish` was not called.
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter &) = delete;
    RecordingWriter &operator=(const RecordingWriter &) = delete;

    // Capture thread: queues a block for the file. False when the ring has no room for it or the
    // writer has failed; the block is then dropped.
    bool push(const float *samples, int count) noexcept;
    // True once writing failed; `failure()` then holds the reason for the user (set before the
    // flag, so a reader that saw the flag may read it on any thread).
    bool failed() const noexcept { return m_failed.load(std::memory_order_acquire); }
    const QString &failure() const { return m_failure; }

    // Main thread: writes what is queued, closes the file and stops the thread. False when the file
    // is incomplete (writing failed at any time).
    bool finish();

private:
    RecordingWriter(std::unique_ptr<AacFileWriter> file);
    void run();
    void drainOnce();

    std::unique_ptr<AacFileWriter> m_file;
    MonoRing m_ring;
    std::mutex m_wakeMutex; // only between the writer thread and `finish`
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::atomic<bool> m_failed { false };
    QString m_failure;
    bool m_finished = false;
    bool m_result = false;
    std::thread m_thread;
};

} // namespace mirvo
