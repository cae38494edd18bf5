#include "mcp/ReplyChunks.h"

#include "mcp/ParallelPieces.h"

namespace mirvo {

ReplyChunks::ReplyChunks(QByteArray bytes)
    : m_chunks { ReplyBlock(std::move(bytes)) }
{ }

void ReplyChunks::add(const ReplyBlock &chunk)
{
    if (chunk.bytes.isEmpty())
        return;
    if (m_chunks.back().bytes.isEmpty())
        m_chunks.back() = chunk;
    else
        m_chunks.push_back(chunk);
    m_chunks.emplace_back();
}

void ReplyChunks::truncate(qsizetype size)
{
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        QByteArray &bytes = m_chunks[i].bytes;
        if (size <= bytes.size()) {
            // The block cut short becomes ordinary bytes that the line goes on in.
            QByteArray kept(bytes.constData(), size);
            m_chunks.resize(i);
            m_chunks.emplace_back(std::move(kept));
            return;
        }
        size -= bytes.size();
    }
}

qsizetype ReplyChunks::size() const
{
    qsizetype n = 0;
    for (const ReplyBlock &chunk : m_chunks)
        n += chunk.bytes.size();
    return n;
}

QByteArray ReplyChunks::joined() const
{
    if (m_chunks.size() == 1 && !m_chunks.front().pages)
        return m_chunks.front().bytes;
    QByteArray line(size(), Qt::Uninitialized);
    qsizetype at = 0;
    for (const ReplyBlock &block : m_chunks) {
        const QByteArray &chunk = block.bytes;
        ParallelPieces::copy(line.data() + at, chunk.constData(), chunk.size());
        at += chunk.size();
    }
    return line;
}

} // namespace mirvo
