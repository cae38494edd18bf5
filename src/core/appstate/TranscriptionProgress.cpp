/*
 * Holds the state of one running transcription and turns it into display text. A job begins in
 * start(), moves on through update() and ends with clear(); a change that leaves the job equal
 * emits nothing. The static functions work from their arguments alone: lastPercent() reads a
 * percentage out of text, label() and detail() word a stage and a job.
 */
#include "core/appstate/TranscriptionProgress.h"

#include "core/i18n/Localization.h"
#include "core/text/Regex.h"
#include "core/work/Scheduler.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mirvo {

TranscriptionProgress::TranscriptionProgress(const Scheduler &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{ }

void TranscriptionProgress::start(const QString &note, std::optional<double> audioSeconds)
{
    // Written as a negated comparison so that NaN is dropped along with zero and negative lengths.
    if (audioSeconds && !(*audioSeconds > 0))
        audioSeconds.reset();
    setJob(Job { note, audioSeconds, Stage::preparing(), m_clock.now() });
}

void TranscriptionProgress::setJob(const std::optional<Job> &job)
{
    if (m_job == job)
        return;
    m_job = job;
    emit jobChanged();
}

void TranscriptionProgress::update(const Stage &stage)
{
    if (!m_job || m_job->stage == stage)
        return;
    // Compared before the stage is overwritten, since the old kind is needed. Going from 10 to 11
    // percent keeps the start time that detail() measures from.
    if (m_job->stage.kind != stage.kind)
        m_job->stageStarted = m_clock.now();
    m_job->stage = stage;
    emit jobChanged();
}

QString TranscriptionProgress::label(const Stage &stage)
{
    switch (stage.kind) {
    case Stage::Kind::transcribing:
        return L("Transcribing %lld %%", stage.percent);
    case Stage::Kind::speakers:
        return L("Identifying speakers %lld %%", stage.percent);
    case Stage::Kind::preparing:
        return L("Preparing recording …");
    case Stage::Kind::inserting:
        return L("Inserting transcript …");
    }
    return {};
}

QString TranscriptionProgress::remainingText(double seconds)
{
    // std::round takes halves away from zero.
    const double minutes = std::round(seconds / 60.0);
    if (minutes <= 0)
        return L("less than a minute left");
    return L("about %lld min left", qint64(minutes));
}

QString TranscriptionProgress::detail(const Job &job, const QDateTime &now)
{
    QStringList parts { job.note };
    // Rounded up, so a 61-second recording counts as 2 min and a very short one never as 0.
    if (job.audioSeconds)
        parts.append(L("%lld min recording", qint64(std::ceil(*job.audioSeconds / 60.0))));
    const int p = job.stage.percent;
    if (job.stage.hasPercent() && p >= 10 && p <= 99) {
        const double elapsed = double(job.stageStarted.msecsTo(now)) / 1000.0;
        // Assumes the rest runs at the average pace so far: 25 percent after 30 seconds gives 30 /
        // 25 * 75 = 90 seconds, shown as about 2 min. The lower bound on p also rules out a
        // division by zero.
        if (elapsed >= 15)
            parts.append(remainingText(elapsed / p * (100 - p)));
    }
    return parts.join(QStringLiteral(" · "));
}

const QRegularExpression &TranscriptionProgress::percentRE()
{
    static const QRegularExpression pattern
        = icuRegex(QStringLiteral(R"(progress\s*=?\s*([0-9]+(?:\.[0-9]+)?)\s*%)"),
            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

std::optional<int> TranscriptionProgress::lastPercent(QStringView chunk)
{
    const QRegularExpression &pattern = percentRE();
    if (!pattern.isValid())
        return std::nullopt;
    std::optional<int> found;
    auto matches = pattern.globalMatch(chunk);
    while (matches.hasNext()) {
        const double value = matches.next().capturedView(1).toDouble();
        // Each match overwrites the one before, so the last stays. Clamping precedes the cast
        // because a double too large for int has no defined conversion; 99.9 becomes 99.
        found = int(std::clamp(std::trunc(value), 0.0, 100.0));
    }
    return found;
}

} // namespace mirvo
