#pragma once

#include "core/config/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mirvo {

// Git auto-commit of vault changes through the `git` program.
class Git
{
public:
    Git() = delete;

    // The process-wide switch: nothing is committed, pulled or pushed while it is off.
    static bool autoCommitEnabled();
    static void setAutoCommitEnabled(bool enabled);

    struct Finished
    {
        int status = 0;
        // Standard output and standard error together; empty when not valid UTF-8.
        QString output;
    };
    // Runs `git` (found on PATH) with the arguments in the folder, no shell in between. Fails when
    // the program cannot be started.
    static mirvo::Result<Finished> run(const QStringList &arguments, const QString &folder);

    // Adds everything, commits with the message, pulls with rebase and pushes, reporting each step
    // on standard output. Returns when done; never throws.
    static void autoCommit(const QString &vault, const QString &message);
    // The same on the one serial background queue; returns at once. Sequences run one after
    // another in the order they were submitted.
    static void autoCommitInBackground(const QString &vault, const QString &message);

    // Tests collect the report lines instead of standard output (an empty function restores it)
    // and wait for the background queue to drain.
    static void setOutputForTesting(std::function<void(const QString &)> sink);
    static void waitForBackgroundForTesting();
};

} // namespace mirvo
