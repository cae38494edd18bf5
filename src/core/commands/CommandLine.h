#pragma once

#include "core/config/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mirvo {

// The command line as every role sees it: the arguments without the program path, without the
// "-psn…" arguments a file manager may add, and the command word ("app" when there is none).
struct CommandLine
{
    QStringList args;
    QStringList effectiveArgs;
    QString command;

    static CommandLine parse(const QStringList &argumentsWithoutProgram);
    // "--all" and "--git" count anywhere among the effective arguments.
    bool hasFlag(const QString &flag) const { return effectiveArgs.contains(flag); }

    // The German help text, twenty lines, without the final line break.
    static QString helpText();

    // Runs a role; its failure, or an exception it lets out (the window and server roles, the C++
    // library), is written to standard error as "❌ " and its message in one write, and gives exit
    // status 1. Otherwise 0.
    static int runGuarded(const std::function<Done()> &role);
    static void printError(const QString &message);
    static void printOut(const QString &text);
};

} // namespace mirvo
