#pragma once

#include <QDateTime>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo {

class Scheduler;

// The one transcription that is running, if any: its note, the recording's length, the stage and
// since when. The pipeline sets the job, moves it through its stages and clears it; the sidebar
// card and the note's recording box show it.
class TranscriptionProgress : public QObject
{
    Q_OBJECT
public:
    struct Stage
    {
        enum class Kind { transcribing, speakers, preparing, inserting };
        Kind kind = Kind::preparing;
        int percent = 0; // 0 to 100; only transcribing and speakers carry one

        static Stage transcribing(int p) { return { Kind::transcribing, p }; }
        static Stage speakers(int p) { return { Kind::speakers, p }; }
        static Stage preparing() { return { Kind::preparing, 0 }; }
        static Stage inserting() { return { Kind::inserting, 0 }; }
        bool hasPercent() const { return kind == Kind::transcribing || kind == Kind::speakers; }
        bool operator==(const Stage &) const = default;
    };

    struct Job
    {
        QString note; // the note's file name without its extension
        std::optional<double> audioSeconds; // absent when the length could not be read
        Stage stage;
        QDateTime stageStarted; // when the current kind of stage began
        bool operator==(const Job &) const = default;
    };

    explicit TranscriptionProgress(const Scheduler &clock, QObject *parent = nullptr);

    const std::optional<Job> &job() const { return m_job; }
    // A new run (stage preparing, started now) or none when the run ended.
    void start(const QString &note, std::optional<double> audioSeconds);
    void setJob(const std::optional<Job> &job);
    void clear() { setJob(std::nullopt); }
    // Applies a stage report to the running job: a repeated stage publishes nothing, a new
    // percentage of the same kind keeps the stage's start, another kind restarts it.
    void update(const Stage &stage);

    // The stage's one-line label.
    static QString label(const Stage &stage);
    // "about N min left", or "less than a minute left" below half a minute.
    static QString remainingText(double seconds);
    // The card's detail line at `now`: note, recording length, and an estimate once a stage with a
    // percentage from 10 to 99 has run for 15 seconds.
    static QString detail(const Job &job, const QDateTime &now);

    // "progress = 12.5 %" and its variants, case-insensitive; group 1 is the number.
    static const QRegularExpression &percentRE();
    // The last percentage in a chunk of helper output, cut to a whole number and held to 0…100.
    static std::optional<int> lastPercent(QStringView chunk);

signals:
    void jobChanged();

private:
    const Scheduler &m_clock;
    std::optional<Job> m_job;
};

} // namespace mirvo
