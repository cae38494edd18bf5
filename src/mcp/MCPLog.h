#pragma once

#include <QString>

namespace mirvo {

// The server's only diagnostics: one line on standard error, never on standard output, which
// belongs to the replies.
class MCPLog
{
public:
    MCPLog() = delete;

    // "[quorvel mcp] ", the message and a line feed, in one write.
    static void write(const QString &message);
    static QByteArray line(const QString &message);
};

} // namespace mirvo
