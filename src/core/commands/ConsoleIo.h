#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// Where a console dialogue writes and reads. The process uses standard output and input; tests
// hand in their own text.
struct ConsoleIo
{
    // Writes the text as it stands (no line break added) and flushes it.
    std::function<void(const QString &)> write;
    // The next line without its line break; no value at the end of input.
    std::function<std::optional<QString>()> readLine;
    // A note beside the output (standard error for the process): what the output leaves out and
    // why. Not set: such notes are dropped.
    std::function<void(const QString &)> warn;

    // Writes the text followed by a line break.
    void printLine(const QString &text) const { write(text + u'\n'); }
    void printWarning(const QString &text) const
    {
        if (warn)
            warn(QStringLiteral("⚠️  ") + text + u'\n');
    }

    static ConsoleIo standard();
};

} // namespace mirvo
