#include "support/PipeFeeder.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace mirvo::test {

PipeFeeder::PipeFeeder(const QString &fifo, std::vector<float> samples, int rate, int channels)
    : m_samples(std::move(samples))
    , m_rate(rate)
    , m_channels(channels)
{
    // A test unloads the pipe source while this still feeds it: the write then fails with EPIPE
    // instead of the signal ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The pipe source holds the reading end open, so this open does not block.
    m_fd = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || m_samples.empty())
        return;
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { feed(); });
    m_timer.start();
    feed();
}

PipeFeeder::~PipeFeeder()
{
    m_timer.stop();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeFeeder::feed()
{
    const qint64 frameBytes = qint64(sizeof(float)) * m_channels;
    const qint64 total = qint64(m_samples.size() * sizeof(float));
    // 20 ms ahead of the clock, so that a late timer does not leave the source empty.
    const qint64 due = (m_clock.elapsed() + 20) * m_rate / 1000 * frameBytes;
    const char *bytes = reinterpret_cast<const char *>(m_samples.data());
    while (m_written < due) {
        const qint64 offset = m_written % total;
        const qint64 chunk = std::min(due - m_written, total - offset);
        const ssize_t n = ::write(m_fd, bytes + offset, size_t(chunk));
        if (n <= 0)
            return; // the pipe is full: the rest goes at the next turn
        m_written += n;
    }
}

} // namespace mirvo::test
