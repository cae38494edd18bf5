#pragma once

#include <QByteArray>

#include <vector>

namespace mirvo {

// A reply line as a run of byte blocks that, one after the other, are the line. A tool's answer of
// megabytes is written by several threads into blocks of their own; they go out as they are,
// with one gathering write, and are kept for the same question again without a copy. Joining them
// would touch as much fresh memory again as the answer takes, which costs more than writing it.
class ReplyChunks
{
public:
    ReplyChunks() = default;
    explicit ReplyChunks(QByteArray bytes);

    // The last block, to append to.
    QByteArray &back() { return m_chunks.back(); }
    // `chunk` as a block of its own, shared rather than copied; what is appended next goes into a
    // new block after it.
    void add(const QByteArray &chunk);
    // Cuts the line to its first `size` bytes.
    void truncate(qsizetype size);

    qsizetype size() const;
    const std::vector<QByteArray> &chunks() const { return m_chunks; }
    // The line in one block.
    QByteArray joined() const;

private:
    // Never empty: the last one takes what is appended.
    std::vector<QByteArray> m_chunks { QByteArray() };
};

} // namespace mirvo
