#pragma once

#include "mcp/BlockStream.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace mirvo {

// A reply line as a run of byte blocks that, one after the other, are the line. A tool's answer of
// megabytes is written by several threads into blocks of their own; they go out as they are,
// with one gathering write, and are kept for the same question again without a copy. Joining them
// would touch as much fresh memory again as the answer takes, which costs more than writing it.
// A part of the line may instead be a stream that makes its blocks only as they are written out.
class ReplyChunks
{
public:
    // Hands the blocks of its part of the line to `take` in order, made as they go; false when
    // `take` refused one. Whatever can fail is done before the stream is added: once its first
    // bytes are out, the line can no longer become another reply. It may be run more than once,
    // and gives the same bytes each time.
    using Stream = std::function<bool(const BlockStream::Take &take)>;

    // One part of the line: its bytes, or a stream when that is set.
    struct Part
    {
        QByteArray bytes;
        Stream stream;
    };

    ReplyChunks() = default;
    explicit ReplyChunks(QByteArray bytes);

    // The last block, to append to.
    QByteArray &back() { return m_parts.back().bytes; }
    // `chunk` as a block of its own, shared rather than copied; what is appended next goes into a
    // new block after it.
    void add(const QByteArray &chunk);
    // `stream` as the next part; what is appended next goes into a new block after it.
    void add(Stream stream);
    // Cuts the line to its first `size` bytes; streams count none.
    void truncate(qsizetype size);

    // The bytes of the blocks, without those of the streams.
    qsizetype size() const;
    const std::vector<Part> &parts() const { return m_parts; }
    // Every block of the line in order, the streams' ones as they are made; false when `take`
    // refused one.
    bool forEachBlock(const BlockStream::Take &take) const;
    // The line in one block.
    QByteArray joined() const;

private:
    // Never empty, and the last one is bytes: it takes what is appended.
    std::vector<Part> m_parts { Part {} };
};

} // namespace mirvo
