#include "mcp/MCPStdio.h"

#include "mcp/MCPLog.h"
#include "platform/io/WholeWrite.h"

#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>

namespace mirvo {

namespace {

JSONValue parseError(const char *message)
{
    return MCPSession::errorResponse(JSONValue(), MCPErrorCode::parseError, QString::fromUtf8(message));
}

// Whether input is waiting to be read, or its end or an error: reading would not block.
bool inputWaiting(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    int n;
    while ((n = ::poll(&p, 1, 0)) < 0 && errno == EINTR) { }
    return n != 0;
}

} // namespace

std::optional<QByteArray> MCPStdio::replyLine(MCPSession &session, QByteArrayView line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = QString(decoder.decode(line)).trimmed();
    if (text.isEmpty())
        return std::nullopt;

    std::optional<QByteArray> bytes;
    bool unwritable = false;
    if (decoder.hasError()) {
        bytes = parseError("Zeile ist kein gültiges UTF-8.").compact();
    } else if (const auto message = JSONValue::parse(text.toUtf8())) {
        bytes = session.handleCompact(*message, &unwritable);
    } else {
        bytes = parseError("Ungültiges JSON.").compact();
    }
    if (unwritable) {
        MCPLog::write(QStringLiteral("Antwort ließ sich nicht kodieren — verworfen"));
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    bytes->append('\n');
    return bytes;
}

void MCPStdio::run(MCPSession &session, const std::function<void()> &whenIdle, int inFd, int outFd)
{
    // A client that goes away must end the loop through EPIPE, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    // A reply of megabytes then passes in pieces of up to a megabyte instead of 64 KiB: the
    // reader is woken far less often. Standard output that is no pipe keeps what it is.
    ::fcntl(outFd, F_SETPIPE_SZ, 1 << 20);
    MCPLog::write(QStringLiteral("bereit (stdio) — warte auf Nachrichten"));

    QByteArray pending;
    qsizetype scanned = 0; // bytes of `pending` already known to hold no line feed
    char chunk[64 * 1024];
    bool atEnd = false;
    while (true) {
        qsizetype start = 0;
        for (qsizetype nl; (nl = pending.indexOf('\n', scanned)) >= 0; scanned = start) {
            const auto reply = replyLine(session, QByteArrayView(pending).sliced(start, nl - start));
            start = nl + 1;
            if (reply && !platform::writeWhole(outFd, *reply))
                return; // nobody reads the replies any more
        }
        pending.remove(0, start);
        scanned = pending.size();

        if (atEnd) {
            // A last line without its line feed still counts.
            if (!pending.isEmpty()) {
                const auto reply = replyLine(session, pending);
                if (reply && !platform::writeWhole(outFd, *reply))
                    return;
            }
            break;
        }
        // The client is busy with the last reply or thinking: time for work that makes the next
        // request faster, before waiting for it.
        if (whenIdle && !inputWaiting(inFd))
            whenIdle();
        const ssize_t n = ::read(inFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            atEnd = true;
        else
            pending.append(chunk, n);
    }
    MCPLog::write(QStringLiteral("stdin geschlossen — beende"));
}

} // namespace mirvo
