#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

// What the sidebar card shows about the running transcription; the transcription pipeline writes
// it, the state only owns it.
class TranscriptionProgress : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        QString note; // the note the transcript goes into
        QString phase; // the step being run, as shown to the user
        double fraction = 0; // 0 to 1; below 0 when the step cannot tell
        bool operator==(const Job &) const = default;
    };

    explicit TranscriptionProgress(QObject *parent = nullptr);

    const std::optional<Job> &job() const { return m_job; }
    void setJob(const std::optional<Job> &job);

signals:
    void jobChanged();

private:
    std::optional<Job> m_job;
};

} // namespace mirvo
