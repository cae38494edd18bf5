#include "core/commands/ConsoleIo.h"

#include "core/commands/CommandLine.h"
#include "platform/io/WholeWrite.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace mirvo {

namespace {
std::optional<QString> readStandardInputLine()
{
    QByteArray line;
    for (;;) {
        const int c = std::getc(stdin);
        if (c == EOF) {
            if (line.isEmpty())
                return std::nullopt;
            break;
        }
        if (c == '\n')
            break;
        line.append(char(c));
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void writeStandardError(const QString &text)
{
    // After what standard output holds so far, so the note lands where it belongs in a terminal.
    std::fflush(stdout);
    platform::writeWhole(STDERR_FILENO, text.toUtf8());
}
} // namespace

ConsoleIo ConsoleIo::standard()
{
    return ConsoleIo { &CommandLine::printOut, &readStandardInputLine, &writeStandardError };
}

} // namespace mirvo
