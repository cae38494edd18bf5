#include "mcp/ReplyChunks.h"

#include "mcp/ParallelPieces.h"

namespace mirvo {

ReplyChunks::ReplyChunks(QByteArray bytes)
    : m_chunks { std::move(bytes) }
{ }

void ReplyChunks::add(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (m_chunks.back().isEmpty())
        m_chunks.back() = chunk;
    else
        m_chunks.push_back(chunk);
    m_chunks.emplace_back();
}

void ReplyChunks::truncate(qsizetype size)
{
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        if (size <= m_chunks[i].size()) {
            m_chunks[i].truncate(size);
            m_chunks.resize(i + 1);
            return;
        }
        size -= m_chunks[i].size();
    }
}

qsizetype ReplyChunks::size() const
{
    qsizetype n = 0;
    for (const QByteArray &chunk : m_chunks)
        n += chunk.size();
    return n;
}

QByteArray ReplyChunks::joined() const
{
    if (m_chunks.size() == 1)
        return m_chunks.front();
    QByteArray line(size(), Qt::Uninitialized);
    qsizetype at = 0;
    for (const QByteArray &chunk : m_chunks) {
        ParallelPieces::copy(line.data() + at, chunk.constData(), chunk.size());
        at += chunk.size();
    }
    return line;
}

} // namespace mirvo
