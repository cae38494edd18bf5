#include "mcp/MCPStdio.h"

#include "mcp/MCPLog.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>

namespace mirvo {

namespace {

std::optional<ReplyChunks> parseError(const char *message)
{
    const auto bytes
        = MCPSession::errorResponse(JSONValue(), MCPErrorCode::parseError, QString::fromUtf8(message))
              .compact();
    if (!bytes)
        return std::nullopt;
    return ReplyChunks(*bytes);
}

// Whether input is waiting to be read, or its end or an error: reading would not block.
bool inputWaiting(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    int n;
    while ((n = ::poll(&p, 1, 0)) < 0 && errno == EINTR) { }
    return n != 0;
}

// The blocks, in order, through as few system calls as the reader lets through.
bool writeBlocks(int fd, std::vector<iovec> &left)
{
    size_t first = 0;
    while (first < left.size()) {
        const int n = int(std::min<size_t>(left.size() - first, IOV_MAX));
        ssize_t written = ::writev(fd, left.data() + first, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Past the blocks written whole, into the one written in part.
        for (; first < left.size() && size_t(written) >= left[first].iov_len; ++first)
            written -= ssize_t(left[first].iov_len);
        if (written > 0) {
            left[first].iov_base = static_cast<char *>(left[first].iov_base) + written;
            left[first].iov_len -= size_t(written);
        }
    }
    left.clear();
    return true;
}

void addBlock(std::vector<iovec> &blocks, QByteArrayView block)
{
    if (!block.isEmpty())
        blocks.push_back(iovec { const_cast<char *>(block.data()), size_t(block.size()) });
}

// Every part of the line, in order: the blocks at hand gathered into one write, a stream's blocks
// each written as it is made. This thread alone writes to the descriptor, so nothing else can
// come between the bytes of one line.
bool writeWhole(int fd, const ReplyChunks &line)
{
    std::vector<iovec> blocks;
    blocks.reserve(line.parts().size());
    for (const ReplyChunks::Part &part : line.parts()) {
        if (!part.stream) {
            addBlock(blocks, part.bytes);
            continue;
        }
        const bool written = writeBlocks(fd, blocks) && part.stream([&](QByteArrayView block) {
            addBlock(blocks, block);
            return writeBlocks(fd, blocks);
        });
        if (!written)
            return false;
    }
    return writeBlocks(fd, blocks);
}

} // namespace

std::optional<QByteArray> MCPStdio::replyLine(MCPSession &session, QByteArrayView line)
{
    const auto reply = replyInChunks(session, line);
    if (!reply)
        return std::nullopt;
    return reply->joined();
}

std::optional<ReplyChunks> MCPStdio::replyInChunks(MCPSession &session, QByteArrayView line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = QString(decoder.decode(line)).trimmed();
    if (text.isEmpty())
        return std::nullopt;

    std::optional<ReplyChunks> bytes;
    bool unwritable = false;
    if (decoder.hasError()) {
        bytes = parseError("Zeile ist kein gültiges UTF-8.");
    } else if (const auto message = JSONValue::parse(text.toUtf8())) {
        bytes = session.handleInChunks(*message, &unwritable);
    } else {
        bytes = parseError("Ungültiges JSON.");
    }
    if (unwritable) {
        MCPLog::write(QStringLiteral("Antwort ließ sich nicht kodieren — verworfen"));
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    bytes->back().append('\n');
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
            const auto reply = replyInChunks(session, QByteArrayView(pending).sliced(start, nl - start));
            start = nl + 1;
            if (reply && !writeWhole(outFd, *reply))
                return; // nobody reads the replies any more
        }
        pending.remove(0, start);
        scanned = pending.size();

        if (atEnd) {
            // A last line without its line feed still counts.
            if (!pending.isEmpty()) {
                const auto reply = replyInChunks(session, pending);
                if (reply && !writeWhole(outFd, *reply))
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
