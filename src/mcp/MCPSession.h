#pragma once

#include <QByteArray>

#include "mcp/JSONValue.h"
#include "mcp/MCPErrorCode.h"
#include "mcp/MCPToolRegistry.h"
#include "mcp/ReplyChunks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mirvo {

// Turns one JSON-RPC message into at most one reply. Keeps no conversation state: methods may
// come in any order and initialize may be repeated.
class MCPSession
{
public:
    using Log = std::function<void(const QString &)>;

    // The log receives the line about the connected client; the stdio server passes MCPLog.
    explicit MCPSession(MCPToolRegistry tools, Log log = {});

    // The reply, or nothing for notifications and for requests without an id. Never throws.
    std::optional<JSONValue> handle(const JSONValue &message);
    // The same reply in its compact form, as handle() and JSONValue::compact() would give it, with
    // a tool's text written straight into it: a tool may answer with megabytes. Nothing when there
    // is no reply, and when the reply cannot be written, which sets *unwritable.
    std::optional<QByteArray> handleCompact(const JSONValue &message, bool *unwritable = nullptr);
    // The same reply in the blocks the tool wrote it in, to be written out one after the other.
    std::optional<ReplyChunks> handleInChunks(const JSONValue &message, bool *unwritable = nullptr);
    std::optional<JSONValue> callTool(const std::optional<JSONValue> &id, const JSONValue::Object &params);
    JSONValue initializeResult(const JSONValue::Object &params) const;

    // The result envelope, or nothing when the request had no id.
    static std::optional<JSONValue> result(const std::optional<JSONValue> &id, const JSONValue &value);
    // The tool result: one text content and the error flag.
    static JSONValue content(const QString &text, bool isError);
    static JSONValue errorResponse(const JSONValue &id, MCPErrorCode code, const QString &message);

    static QString serverVersion();
    // Newest first; the first is the default.
    static const QStringList &protocolVersions();

    const MCPToolRegistry &tools() const { return m_tools; }

private:
    MCPToolRegistry m_tools;
    Log m_log;
};

} // namespace mirvo
