#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Starts our MCP server the way an assistant client does (the running program with "mcp"),
// sends the handshake, asks for the tool list and today's events, and condenses the replies.
class MCPSelfTest
{
public:
    MCPSelfTest() = delete;

    struct Tool
    {
        QString name;
        QString summary;
        bool operator==(const Tool &other) const = default;
    };

    struct Calendar
    {
        enum class Kind { ok, denied, unknown };
        Kind kind = Kind::unknown;
        qint64 count = 0; // for ok
        QString text; // the reason, for denied
        bool operator==(const Calendar &other) const = default;
    };

    struct Outcome
    {
        bool serverOK = false;
        QList<Tool> tools; // in the server's order; empty when the list was not obtained
        Calendar calendar;
        std::optional<QString> error; // why the server did not answer
    };

    // Blocks until the child has ended: by itself at the end of its input, or because it was
    // still running after `timeoutSeconds` and was ended then. Never call it on the main thread.
    static Outcome run(double timeoutSeconds);

    // A tool description shortened to its first sentence, on one line.
    static QString summary(const QString &description);
};

} // namespace mirvo
