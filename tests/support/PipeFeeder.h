#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <vector>

namespace mirvo::test {

// Feeds a pipe source the way a microphone would: the samples, over and over, at the pace of their
// rate, written from the event loop of the thread that made it. (The pipe source hands on whatever
// is written at once, so a feeder that wrote everything in one go would make one burst.)
class PipeFeeder
{
public:
    PipeFeeder(const QString &fifo, std::vector<float> samples, int rate, int channels);
    ~PipeFeeder();
    PipeFeeder(const PipeFeeder &) = delete;
    PipeFeeder &operator=(const PipeFeeder &) = delete;

    bool opened() const { return m_fd >= 0; }

private:
    void feed();

    int m_fd = -1;
    std::vector<float> m_samples;
    int m_rate;
    int m_channels;
    qint64 m_written = 0; // bytes
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace mirvo::test
