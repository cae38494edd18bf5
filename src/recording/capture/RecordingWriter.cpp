#include "recording/capture/RecordingWriter.h"

#include "core/i18n/Localization.h"
#include "platform/media/AacFileWriter.h"

namespace mirvo {

namespace {
// About eleven seconds at 48 kHz: the disk may hesitate that long before blocks are dropped.
constexpr std::size_t ringSamples = 1 << 19;
} // namespace

std::unique_ptr<RecordingWriter> RecordingWriter::create(const QString &path, int sampleRate, QString *error)
{
    auto file = AacFileWriter::create(path, sampleRate, error);
    if (!file)
        return nullptr;
    std::unique_ptr<RecordingWriter> writer(new RecordingWriter(std::move(file)));
    writer->m_thread = std::thread([w = writer.get()] { w->run(); });
    return writer;
}

RecordingWriter::RecordingWriter(std::unique_ptr<AacFileWriter> file)
    : m_file(std::move(file))
    , m_ring(ringSamples)
{ }

RecordingWriter::~RecordingWriter()
{
    finish();
}

bool RecordingWriter::push(const float *samples, int count) noexcept
{
    // No wake-up call: the writer looks on its own, so the capture thread makes no system call.
    return !failed() && count > 0 && m_ring.push(samples, std::size_t(count));
}

void RecordingWriter::drainOnce()
{
    m_ring.drain([this](const float *samples, std::size_t count) {
        if (!failed() && !m_file->write(samples, int(count))) {
            m_failure = L("could not write the recording — %@", m_file->error());
            m_failed.store(true, std::memory_order_release);
        }
    });
}

void RecordingWriter::run()
{
    std::unique_lock lock(m_wakeMutex);
    for (;;) {
        lock.unlock();
        drainOnce();
        lock.lock();
        // 10 ms is a few capture cycles: the ring holds seconds, and the thread sleeps in between.
        if (m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stopping; }))
            break;
    }
    lock.unlock();
    // The capture has stopped before `finish` asks us to end: what is queued now is all there is.
    drainOnce();
    // Closes the file even after a failed write; its error only counts when none came before.
    if (!m_file->finish() && !failed()) {
        m_failure = L("could not write the recording — %@", m_file->error());
        m_failed.store(true, std::memory_order_release);
    }
}

bool RecordingWriter::finish()
{
    if (!m_finished) {
        m_finished = true;
        {
            std::lock_guard lock(m_wakeMutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        m_result = !failed();
    }
    return m_result;
}

} // namespace mirvo
