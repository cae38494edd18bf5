/*
 * Keeps a reply as an ordered list of parts, each holding either bytes or a stream that yields its
 * blocks when read. Both add() forms end with a fresh empty part, so text appended through back()
 * stays out of what was just added.
 */
#include "mcp/ReplyChunks.h"

#include "mcp/ParallelPieces.h"

#include <algorithm>

namespace mirvo {

ReplyChunks::ReplyChunks(QByteArray bytes)
    : m_parts { Part { std::move(bytes), {} } }
{ }

void ReplyChunks::add(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (back().isEmpty())
        back() = chunk;
    else
        m_parts.push_back(Part { chunk, {} });
    m_parts.emplace_back();
}

void ReplyChunks::add(Stream stream)
{
    if (back().isEmpty())
        m_parts.back().stream = std::move(stream);
    else
        m_parts.push_back(Part { {}, std::move(stream) });
    m_parts.emplace_back();
}

// The size is counted as size() does, with streams as nothing. Given "abc", a stream and "de", a
// cut to 3 drops the stream, while a cut to 4 keeps it whole, followed by "d".
void ReplyChunks::truncate(qsizetype size)
{
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_parts[i].stream && size == 0) {
            m_parts.resize(i);
            m_parts.emplace_back();
            return;
        }
        if (!m_parts[i].stream && size <= m_parts[i].bytes.size()) {
            m_parts[i].bytes.truncate(size);
            m_parts.resize(i + 1);
            return;
        }
        size -= m_parts[i].bytes.size();
    }
}

qsizetype ReplyChunks::size() const
{
    qsizetype n = 0;
    for (const Part &part : m_parts)
        n += part.bytes.size();
    return n;
}

bool ReplyChunks::forEachBlock(const BlockStream::Take &take) const
{
    for (const Part &part : m_parts) {
        // Empty byte parts, such as the trailing one, are skipped; the first false ends the walk.
        if (part.stream ? !part.stream(take) : !part.bytes.isEmpty() && !take(part.bytes))
            return false;
    }
    return true;
}

QByteArray ReplyChunks::joined() const
{
    const bool streamed
        = std::any_of(m_parts.cbegin(), m_parts.cend(), [](const Part &part) { return bool(part.stream); });
    // size() misses streamed bytes, so this line grows block by block instead of being allocated
    // once.
    if (streamed) {
        QByteArray line;
        forEachBlock([&](QByteArrayView block) {
            line += block;
            return true;
        });
        return line;
    }
    if (m_parts.size() == 1)
        return m_parts.front().bytes;
    QByteArray line(size(), Qt::Uninitialized);
    qsizetype at = 0;
    for (const Part &part : m_parts) {
        ParallelPieces::copy(line.data() + at, part.bytes.constData(), part.bytes.size());
        at += part.bytes.size();
    }
    return line;
}

} // namespace mirvo
