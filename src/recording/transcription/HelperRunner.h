#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class QProcess;

namespace mirvo {

// Starts a helper program (speech to text, speaker identification) with an argument list, never
// through a shell, tied to this program's life (platform::HelperLifetime; the calling worker waits
// for the helper, so it outlives it), reads its error output as it arrives for progress percentages, and
// turns a failure into one short message plus a full report in the transcription log. Everything blocks the
// calling thread, which is a worker, never the main thread.
class HelperRunner
{
public:
    using Progress = std::function<void(int percent)>;

    struct Output
    {
        QByteArray standardOutput;
        QByteArray standardError;
        int exitStatus = 0;
        // Set when the program could not be started or was stopped at its deadline.
        std::optional<QString> failure;
    };

    // A helper that runs longer than this is stopped: a program that never ends must not hold the
    // run (and the note) for good. Callers with long inputs pass a longer deadline.
    static constexpr int kDefaultTimeoutMs = 60 * 60 * 1000;

    // Runs the program and gives its error output when it exits with status 0. Otherwise logs a
    // failure report under `step` (with `context` at the head of the detail) and throws a
    // TranscriptionError. Once `stop` is set the program is asked to end (SIGTERM, then SIGKILL
    // after two seconds) and the run fails.
    static QString run(const QString &executable, const QStringList &arguments, const QString &step,
        const QString &context, const Progress &onProgress = {}, int timeoutMs = kDefaultTimeoutMs,
        const std::atomic_bool *stop = nullptr);

    // Runs the program reading both outputs to their end, each examined for percentages. Never
    // throws: a start failure, the deadline or `stop` give status -1 and the reason in `failure`.
    static Output capture(const QString &executable, const QStringList &arguments,
        const Progress &onProgress = {}, int timeoutMs = kDefaultTimeoutMs,
        const std::atomic_bool *stop = nullptr);

    // The last percentage in one chunk of output ("progress = 12.5%"), cut to a whole number and
    // limited to 0…100; none when the chunk holds none or is not valid UTF-8.
    static std::optional<int> lastPercent(const QByteArray &chunk);

    // The line of an error output that best says what went wrong: from the end, the first line
    // naming an error, else the last line; none without a non-empty line.
    static std::optional<QString> meaningfulLine(const QString &text);
    // The last line that names an error (error, failed, cannot, …), if any.
    static std::optional<QString> errorLine(const QString &text);

    // Threads for a helper: the processors this process may run on, 1 to 8.
    static int performanceCores();

    // The command line as the log shows it: the program and its arguments joined by blanks.
    static QString commandLine(const QString &executable, const QStringList &arguments);
};

} // namespace mirvo
