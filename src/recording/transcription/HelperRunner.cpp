/*
 * Starts a helper process, collects what it prints and judges how it ended. capture and run share
 * the same path: startHelper launches the process, then drainUntilExit reads until it exits, the
 * deadline passes or the stop flag is set. They differ in the outcome: capture returns both
 * outputs with a status and a reason, while run discards standard output, logs a failure and
 * throws. performanceCores is separate from that path and supplies a thread count for building the
 * arguments.
 */
#include "recording/transcription/HelperRunner.h"

#include "core/appstate/TranscriptionProgress.h"
#include "core/i18n/Localization.h"
#include "platform/process/HelperLifetime.h"
#include "recording/transcription/HelperText.h"
#include "recording/transcription/TranscriptionError.h"
#include "recording/transcription/TranscriptionLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace mirvo {
namespace {

// How long one wait for output lasts before the deadline is looked at again.
constexpr int kSliceMs = 250;

// How long a helper asked to end may take before it is killed.
constexpr int kTermGraceMs = 2000;

// A crash is `exited` too; the callers ask the process for its exit status to tell it from a
// normal end.
enum class End { exited, deadline, stopped };

// Starts the program so that it ends with this one.
void startHelper(QProcess &process, const QString &executable, const QStringList &arguments)
{
    process.setProgram(executable);
    process.setArguments(arguments);
    // A helper that reads its input gets end of file at once instead of waiting for text that will
    // not come.
    process.setStandardInputFile(QProcess::nullDevice());
    platform::HelperLifetime::bind(process);
    process.start(QIODevice::ReadOnly);
}

// SIGTERM gives the helper time to end by itself. The wait after the kill has no limit, so that
// the process is gone before its QProcess object is destroyed.
void endNow(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(kTermGraceMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
}

// Reads both outputs until the program has ended, reporting percentages chunk by chunk; stops the
// program at the deadline or once `stop` is set.
End drainUntilExit(QProcess &process, HelperRunner::Output &out, const HelperRunner::Progress &onProgress,
    int timeoutMs, const std::atomic_bool *stop)
{
    QElapsedTimer clock;
    clock.start();
    auto take = [&](QProcess::ProcessChannel channel, QByteArray &into) {
        // readAll takes from the current read channel, so the channel has to be chosen first.
        process.setReadChannel(channel);
        const QByteArray chunk = process.readAll();
        if (chunk.isEmpty())
            return;
        into += chunk;
        if (onProgress) {
            if (const auto percent = HelperRunner::lastPercent(chunk))
                onProgress(*percent);
        }
    };
    for (;;) {
        // Noted before the two reads: once the end is seen, both channels are still read one last
        // time, so the final lines are not lost.
        const bool ended = process.state() == QProcess::NotRunning;
        take(QProcess::StandardError, out.standardError);
        take(QProcess::StandardOutput, out.standardOutput);
        if (ended)
            return End::exited;
        // Checked after the exit and before the deadline: a helper that has already ended counts
        // as exited even when `stop` is set, and `stop` goes before a deadline reached in the same
        // round.
        if (stop && stop->load()) {
            endNow(process);
            return End::stopped;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            // At the deadline the helper is killed outright, without the grace period that a stop
            // gives it.
            process.kill();
            process.waitForFinished(-1);
            return End::deadline;
        }
        // With 1000 ms allowed and 900 gone, the wait is 100 ms. Longer waits are cut to 250 ms so
        // that `stop` is noticed soon.
        const int slice = int(std::min<qint64>(left, kSliceMs));
        // waitForReadyRead watches the current read channel, and the reads above left that on
        // standard output.
        process.setReadChannel(QProcess::StandardError);
        // A program that closed its error output but still runs makes this return at once; then
        // the wait for its end keeps the loop from spinning.
        if (!process.waitForReadyRead(slice) && process.state() != QProcess::NotRunning
            && process.bytesAvailable() == 0)
            process.waitForFinished(slice);
    }
}

// Gives 0 when the speeds cannot be read; the caller then has to choose another way.
int fastestClusterSize(const cpu_set_t &allowed)
{
    // Hybrid processors have cores of different top speeds; the helper is fastest on the cores
    // with the highest maximum frequency. Without cpufreq every core counts as one cluster.
    std::map<long long, int> perSpeed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        QFile file(QStringLiteral("/sys/devices/system/cpu/cpu%1/cpufreq/cpuinfo_max_freq").arg(cpu));
        // One core without a readable speed voids the whole count, since a partial one could name
        // the wrong cluster.
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        bool ok = false;
        const long long speed = file.readAll().trimmed().toLongLong(&ok);
        if (!ok)
            return 0;
        ++perSpeed[speed];
    }
    // The map is sorted by speed, so its last entry is the fastest: 4 cores at 5000000 and 8 at
    // 3800000 give 4.
    return perSpeed.empty() ? 0 : perSpeed.rbegin()->second;
}

} // namespace

// Arguments are not quoted, so one with a blank in it looks like two; the text is for reading, not
// for running.
QString HelperRunner::commandLine(const QString &executable, const QStringList &arguments)
{
    return (QStringList { executable } + arguments).join(QLatin1Char(' '));
}

HelperRunner::Output HelperRunner::capture(const QString &executable, const QStringList &arguments,
    const Progress &onProgress, int timeoutMs, const std::atomic_bool *stop)
{
    Output out;
    QProcess process;
    startHelper(process, executable, arguments);
    if (!process.waitForStarted(-1)) {
        out.exitStatus = -1;
        out.failure = process.errorString();
        return out;
    }
    switch (drainUntilExit(process, out, onProgress, timeoutMs, stop)) {
    case End::exited:
        break;
    case End::deadline:
        out.exitStatus = -1;
        // Whole seconds, cut off: 3600000 ms reads as 3600, 1500 ms as 1.
        out.failure = L("did not finish within %lld seconds and was stopped", qint64(timeoutMs / 1000));
        // What was read before the deadline stays in `out`, so a caller can still use partial
        // output.
        return out;
    case End::stopped:
        out.exitStatus = -1;
        out.failure = L("was ended because the program quit");
        return out;
    }
    // After a crash exitCode holds the signal number; -1 keeps it from being taken for an exit
    // status.
    out.exitStatus = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    if (process.exitStatus() == QProcess::CrashExit)
        out.failure = L("crashed (signal %lld)", qint64(process.exitCode()));
    // An exit code other than 0 leaves `failure` unset, so callers have to look at `exitStatus` as
    // well.
    return out;
}

QString HelperRunner::run(const QString &executable, const QStringList &arguments, const QString &step,
    const QString &context, const Progress &onProgress, int timeoutMs, const std::atomic_bool *stop)
{
    const QString command = commandLine(executable, arguments);
    QProcess process;
    // Only the error output is wanted here, so `out.standardOutput` stays empty in this method.
    process.setStandardOutputFile(QProcess::nullDevice());
    startHelper(process, executable, arguments);
    if (!process.waitForStarted(-1)) {
        const QString reason = process.errorString();
        TranscriptionLog::shared().record(
            step, reason, context + QStringLiteral("\n\nCommand could not be started:\n") + command);
        // The log entry is written before the throw; the exception carries just the short message.
        throw TranscriptionError { L("%1$@ could not be started: %2$@", step, reason) };
    }
    Output out;
    const End end = drainUntilExit(process, out, onProgress, timeoutMs, stop);
    const QString errorText = HelperText::utf8OrEmpty(out.standardError);
    QString reason;
    QString status;
    if (end == End::deadline) {
        reason = L("did not finish within %lld seconds and was stopped", qint64(timeoutMs / 1000));
        status = QStringLiteral("stopped at the deadline");
    } else if (end == End::stopped) {
        reason = L("was ended because the program quit");
        status = QStringLiteral("ended at quit");
    } else if (process.exitStatus() == QProcess::CrashExit) {
        // A helper killed by a signal: the crash is the reason, with the line that names an error
        // when there is one. Its last line is mostly a progress report, which would read as if it
        // had stopped there for no reason.
        const qint64 signal = process.exitCode();
        const std::optional<QString> error = errorLine(errorText);
        reason
            = error ? L("crashed (signal %1$lld): %2$@", signal, *error) : L("crashed (signal %lld)", signal);
        status = QStringLiteral("crashed (signal %1)").arg(signal);
    } else if (process.exitCode() == 0) {
        // The text is empty when the error output is not valid UTF-8, even though the run
        // succeeded.
        return errorText;
    } else {
        status = QString::number(process.exitCode());
        // With exit code 3 and no usable line the reason becomes "Status 3".
        reason = meaningfulLine(errorText).value_or(QStringLiteral("Status ") + status);
    }
    // Reached by a deadline, a stop, a crash and a non-zero exit; a clean exit has returned above.
    TranscriptionLog::shared().record(step, reason,
        context + QStringLiteral("\n\nCommand:\n") + command + QStringLiteral("\n\nStatus: ") + status
            + QStringLiteral("\n\n")
            + (errorText.isEmpty() ? QStringLiteral("(no output on stderr)") : errorText));
    throw TranscriptionError { step + QStringLiteral(": ") + reason };
}

std::optional<int> HelperRunner::lastPercent(const QByteArray &chunk)
{
    // A chunk ends wherever the read stopped. One cut inside a multi-byte character reports no
    // percentage, but its bytes are still kept by the caller.
    const auto text = HelperText::strictUtf8(chunk);
    if (!text)
        return std::nullopt;
    return TranscriptionProgress::lastPercent(*text);
}

// "error: bad file" followed by "progress = 40%" gives the first line; "loading" followed by
// "done" gives "done".
std::optional<QString> HelperRunner::meaningfulLine(const QString &text)
{
    if (std::optional<QString> error = errorLine(text))
        return error;
    const QStringList lines = text.split(HelperText::lineBreaks(), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!it->trimmed().isEmpty())
            return it->trimmed();
    }
    return std::nullopt;
}

std::optional<QString> HelperRunner::errorLine(const QString &text)
{
    static const QStringList keywords { QStringLiteral("error"), QStringLiteral("failed"),
        QStringLiteral("cannot"), QStringLiteral("unable"), QStringLiteral("no such"),
        QStringLiteral("not found") };
    QStringList lines;
    for (const QString &piece : text.split(HelperText::lineBreaks(), Qt::SkipEmptyParts)) {
        const QString line = piece.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    if (lines.isEmpty())
        return std::nullopt;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // The keywords are lower case, so a lowered copy is compared while the line is returned as
        // printed. A keyword inside a longer word matches too, as in "errors".
        const QString lower = it->toLower();
        for (const QString &word : keywords) {
            if (lower.contains(word))
                return *it;
        }
    }
    return std::nullopt;
}

// 12 allowed cores give 8 threads when their speeds are unknown, but 4 when the fastest cluster
// has 4 cores.
int HelperRunner::performanceCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Process id 0 means the calling thread.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::clamp(QThread::idealThreadCount(), 1, 8);
    const int fastest = fastestClusterSize(allowed);
    if (fastest > 0)
        return std::min(fastest, 8);
    return std::clamp(CPU_COUNT(&allowed), 1, 8);
}

} // namespace mirvo
