#include "core/commands/ConsoleIo.h"

#include "core/commands/CommandLine.h"

#include <QByteArray>

#include <cstdio>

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
} // namespace

ConsoleIo ConsoleIo::standard()
{
    return ConsoleIo { &CommandLine::printOut, &readStandardInputLine };
}

} // namespace mirvo
