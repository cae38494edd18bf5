#pragma once

#include "core/config/Result.h"

#include <QString>

#include <optional>

namespace mirvo {

// The two assistant clients that start our MCP server: whether their configuration files name it,
// the entry written into Claude Desktop's file on request, and the texts the user copies to enter
// it elsewhere. Everything runs synchronously on the caller's thread and keeps no state.
class MCPClientConfig
{
public:
    MCPClientConfig() = delete;

    enum class Client { desktop, code };

    struct Status
    {
        enum class Kind { registered, missing, stale };
        Kind kind = Kind::missing;
        QString command; // the entry's program, for stale

        static Status registered() { return { Kind::registered, {} }; }
        static Status missing() { return { Kind::missing, {} }; }
        static Status stale(const QString &command) { return { Kind::stale, command }; }
        bool operator==(const Status &other) const = default;
    };

    // The running program's own file (the file behind /proc/self/exe), so that the entry still
    // starts it when it was launched through a relative path or a link on PATH.
    static QString executable();
    // Tests run the server through the real binary while this process is the test program.
    static void setExecutableForTesting(const std::optional<QString> &path);

    // Claude Desktop: $XDG_CONFIG_HOME/Claude/claude_desktop_config.json; Claude Code: ~/.claude.json.
    static QString configPath(Client client);

    // Never fails: a file that is absent, unreadable or not of the expected shape gives missing.
    static Status status(Client client);

    // Writes the entry "mirvo" into Claude Desktop's file, keeping every other member, after a
    // time-stamped backup copy of the earlier file. A file that is read-only, or whose top level
    // or "mcpServers" is not an object, is left untouched. Fails with the reason.
    static Done registerInClaudeDesktop();

    // The launch command and the one for Claude Code with the path quoted for a POSIX shell, and
    // the configuration snippet with the path as a JSON string.
    static QString launchCommand();
    static QString claudeCodeCommand();
    static QString configurationSnippet();

    // The path inside single quotes, each quote in it written as '\'' (nothing expands there,
    // not even "!" in an interactive shell).
    static QString shellQuoted(const QString &text);
};

} // namespace mirvo
