/*
 * Builds each diagnostic completely in line() first, so write() passes standard error a single
 * finished buffer.
 */
#include "mcp/MCPLog.h"

#include "platform/io/WholeWrite.h"

#include <unistd.h>

namespace mirvo {

QByteArray MCPLog::line(const QString &message)
{
    return QByteArrayLiteral("[quorvel mcp] ") + message.toUtf8() + '\n';
}

void MCPLog::write(const QString &message)
{
    platform::writeWhole(STDERR_FILENO, line(message));
}

} // namespace mirvo
