#pragma once

#include "mcp/MCPSession.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <unistd.h>

namespace mirvo {

// The line loop: one JSON-RPC message per input line, one reply line per request, strictly in
// order. Standard output carries nothing but those reply lines.
class MCPStdio
{
public:
    MCPStdio() = delete;

    // Serves until the input ends or the reader of the output goes away. `whenIdle` runs whenever
    // every reply so far is written and no further input is waiting. A reply whose stream fails
    // after its first bytes are out can be neither finished nor taken back: the failure leaves
    // through here, ending the server, and the client sees the line cut short.
    static void run(MCPSession &session, const std::function<void()> &whenIdle = {}, int inFd = STDIN_FILENO,
        int outFd = STDOUT_FILENO);

    // The reply for one input line (its line end already removed) in compact form with its line
    // feed, or nothing: blank lines, notifications, and replies that cannot be written.
    static std::optional<QByteArray> replyLine(MCPSession &session, QByteArrayView line);
    // The same line in the blocks the reply was written in.
    static std::optional<ReplyChunks> replyInChunks(MCPSession &session, QByteArrayView line);
};

} // namespace mirvo
