#include "mcp/JSONStreamWriter.h"

#include "mcp/ParallelPieces.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mirvo {

namespace {

bool needsEscape(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '"' || c == '\\';
}

// What follows the backslash for each byte that needs one; 'u' for \u00xx, 0 for none.
constexpr auto kEscapes = [] {
    std::array<char, 256> table {};
    for (int c = 0; c < 0x20; ++c)
        table[size_t(c)] = 'u';
    table['"'] = '"';
    table['\\'] = '\\';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    return table;
}();

// The bytes each byte's escape adds to it.
constexpr auto kEscapeExtra = [] {
    std::array<quint8, 256> table {};
    for (size_t c = 0; c < table.size(); ++c)
        table[c] = kEscapes[c] == 0 ? 0 : kEscapes[c] == 'u' ? 5 : 1;
    return table;
}();

// Texts up to this size are escaped by the calling thread alone.
constexpr qsizetype kEscapeAloneUpTo = 256 * 1024;

// The escaped bytes of `utf8`, without quotes, written from `o` on, which has room for six bytes
// for each; returns their end.
char *escapeInto(QByteArrayView utf8, char *o)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = in[i];
        const char e = kEscapes[c];
        if (e == 0) {
            *o++ = char(c);
            continue;
        }
        *o++ = '\\';
        *o++ = e;
        if (e == 'u') {
            *o++ = '0';
            *o++ = '0';
            *o++ = hex[c >> 4];
            *o++ = hex[c & 0xF];
        }
    }
    return o;
}

qsizetype escapedSize(QByteArrayView utf8)
{
    qsizetype size = utf8.size();
    for (const char c : utf8)
        size += kEscapeExtra[static_cast<unsigned char>(c)];
    return size;
}

} // namespace

JSONStreamWriter::JSONStreamWriter(int indent, QByteArray &out)
    : m_indent(indent)
    , m_out(out)
    , m_used(out.size())
{ }

JSONStreamWriter::JSONStreamWriter(int indent, QByteArray &out, Form form)
    : m_indent(indent)
    , m_form(form)
    , m_out(out)
    , m_used(out.size())
{ }

JSONStreamWriter::JSONStreamWriter(int indent, QByteArray &out, Form form, std::vector<bool> filled)
    : m_indent(indent)
    , m_form(form)
    , m_out(out)
    , m_used(out.size())
    , m_filled(std::move(filled))
{ }

JSONStreamWriter::~JSONStreamWriter()
{
    finish();
}

void JSONStreamWriter::finish()
{
    m_out.resize(m_used);
}

void JSONStreamWriter::grow(qsizetype n)
{
    // Into reserved room first; past it, by doubling.
    const qsizetype need = m_used + n;
    m_out.resize(need <= m_out.capacity() ? m_out.capacity() : std::max(2 * m_out.size(), need + 4096));
}

void JSONStreamWriter::appendEscaped(QByteArrayView utf8, QByteArray &out)
{
    const qsizetype pieces = ParallelPieces::count(utf8.size(), kEscapeAloneUpTo);
    if (pieces == 1) {
        // Room for the common case of a few escapes; a text made of them grows the buffer as usual.
        out.reserve(out.size() + utf8.size() + utf8.size() / 8 + 2);
        JSONStreamWriter writer(-1, out);
        writer.escaped(utf8);
        return;
    }
    // Each byte is escaped on its own, so a text cut anywhere escapes piece by piece. Counting
    // first puts every piece's place in the result, where its thread writes it straight away.
    std::vector<qsizetype> offsets(size_t(pieces + 1), 0);
    const auto slice = [&](qsizetype piece) {
        const qsizetype begin = ParallelPieces::begin(utf8.size(), pieces, piece);
        return utf8.sliced(begin, ParallelPieces::begin(utf8.size(), pieces, piece + 1) - begin);
    };
    ParallelPieces::run(
        pieces, [&](qsizetype piece) { offsets[size_t(piece + 1)] = escapedSize(slice(piece)); });
    for (size_t piece = 1; piece < offsets.size(); ++piece)
        offsets[piece] += offsets[piece - 1];
    const qsizetype at = out.size();
    out.resize(at + offsets.back() + 2);
    char *const to = out.data() + at;
    to[0] = '"';
    to[offsets.back() + 1] = '"';
    ParallelPieces::run(
        pieces, [&](qsizetype piece) { escapeInto(slice(piece), to + 1 + offsets[size_t(piece)]); });
}

QByteArray JSONStreamWriter::jsonString(QStringView text, Form form)
{
    // Room for what quoting may take and no more: the writer's own growth would give every one of
    // the many short texts kept this way a block of kilobytes.
    QByteArray out;
    out.reserve(4 + 3 * text.size());
    JSONStreamWriter(-1, out, form).string(text);
    return out;
}

void JSONStreamWriter::quote()
{
    if (m_form == Form::text)
        put('"');
    else
        put("\\\"", 2);
}

void JSONStreamWriter::escapedBytes(QByteArrayView utf8)
{
    // In blocks, each with room for its worst case (six bytes for one), so that the loop writes
    // without a check per byte and a large text needs no room many times its size.
    constexpr qsizetype kBlock = 64 * 1024;
    for (qsizetype from = 0; from < utf8.size(); from += kBlock) {
        const qsizetype n = std::min(kBlock, utf8.size() - from);
        char *const start = room(6 * n);
        m_used += escapeInto(utf8.sliced(from, n), start) - start;
    }
}

void JSONStreamWriter::escaped(QByteArrayView utf8)
{
    quote();
    if (m_form == Form::text) {
        escapedBytes(utf8);
    } else {
        // Escaped once as the text has it, and that escaped again as the string around it does.
        QByteArray once(6 * utf8.size(), Qt::Uninitialized);
        once.truncate(escapeInto(utf8, once.data()) - once.constData());
        escapedBytes(once);
    }
    quote();
}

void JSONStreamWriter::separate(bool comma, qsizetype depth)
{
    // The separator, the line break and the indentation in one append where they fit, which they
    // do at every depth a reply reaches.
    static constexpr qsizetype kMost = 256;
    static const QByteArray textRun = QByteArray(",\n") + QByteArray(kMost, ' ');
    // Inside a string the line break is written escaped.
    static const QByteArray contentRun = QByteArray(",\\n") + QByteArray(kMost, ' ');
    if (m_indent < 0) {
        if (comma)
            put(',');
        return;
    }
    const QByteArray &run = m_form == Form::text ? textRun : contentRun;
    const qsizetype lineBreak = run.size() - kMost - 1;
    const qsizetype width = qsizetype(m_indent) * depth;
    const char *from = run.constData() + (comma ? 0 : 1);
    const qsizetype head = lineBreak + (comma ? 1 : 0);
    // The usual few bytes are copied as a block of fixed size, a couple of moves instead of a copy
    // sized at run time (which costs more than the bytes); only their own count.
    constexpr qsizetype kBlock = 32;
    if (head + width <= kBlock) {
        std::memcpy(room(kBlock), from, kBlock);
        m_used += head + width;
        return;
    }
    if (width <= kMost) {
        put(from, head + width);
        return;
    }
    put(from, head);
    for (qsizetype left = width; left > 0; left -= kMost)
        put(run.constData() + 1 + lineBreak, std::min(left, kMost));
}

void JSONStreamWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_filled.empty())
        return;
    const bool comma = m_filled.back();
    m_filled.back() = true;
    separate(comma, qsizetype(m_filled.size()));
}

void JSONStreamWriter::open(char bracket)
{
    beforeValue();
    put(bracket);
    m_filled.push_back(false);
}

void JSONStreamWriter::close(char bracket)
{
    const bool filled = m_filled.back();
    m_filled.pop_back();
    // An empty container closes on the line it opened: "{}" and "[]".
    if (filled)
        separate(false, qsizetype(m_filled.size()));
    put(bracket);
}

void JSONStreamWriter::key(QStringView name)
{
    beforeValue();
    quoted(name);
    put(": ", m_indent < 0 ? 1 : 2);
    m_afterKey = true;
}

void JSONStreamWriter::utf8Key(QByteArrayView name)
{
    beforeValue();
    escaped(name);
    put(": ", m_indent < 0 ? 1 : 2);
    m_afterKey = true;
}

void JSONStreamWriter::key(QLatin1StringView name)
{
    beforeValue();
    char *const start = room(name.size() + 6);
    char *p = start;
    const bool content = m_form == Form::stringContent;
    if (content)
        *p++ = '\\';
    *p++ = '"';
    for (const char c : name)
        *p++ = c;
    if (content)
        *p++ = '\\';
    *p++ = '"';
    *p++ = ':';
    if (m_indent >= 0)
        *p++ = ' ';
    m_used += p - start;
    m_afterKey = true;
}

void JSONStreamWriter::string(QStringView text)
{
    beforeValue();
    quoted(text);
}

void JSONStreamWriter::quoted(QStringView text)
{
    // Encoded straight into the output and escaped only when the text needs it, which most texts
    // do not: no temporary copy per string.
    const qsizetype quote = m_form == Form::text ? 1 : 2;
    char *const start = room(2 * quote + 3 * text.size());
    char *begin = start + quote;
    // Most texts of a reply are plain ASCII, which is copied unit by unit: cheaper than the
    // encoder's setup for the many short strings.
    char *end = begin;
    bool plain = true;
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0x80) {
            end = m_encoder.appendToBuffer(begin, text);
            plain = std::none_of(begin, end, needsEscape);
            break;
        }
        *end++ = char(u);
        plain = plain && u >= 0x20 && u != '"' && u != '\\';
    }
    if (plain) {
        if (quote == 2) {
            start[0] = '\\';
            *end++ = '\\';
        }
        begin[-1] = '"';
        *end = '"';
        m_used += end + 1 - start;
        return;
    }
    // Escaping writes over the bytes it reads: they are copied first.
    const QByteArray utf8(begin, end - begin);
    escaped(utf8);
}

void JSONStreamWriter::integer(qint64 n)
{
    beforeValue();
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    // Worked on the negative side so that the smallest number needs no special case.
    qint64 rest = n < 0 ? n : -n;
    do {
        *--p = char('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0)
        *--p = '-';
    put(p, end - p);
}

void JSONStreamWriter::boolean(bool b)
{
    beforeValue();
    if (b)
        put("true", 4);
    else
        put("false", 5);
}

void JSONStreamWriter::null()
{
    beforeValue();
    put("null", 4);
}

void JSONStreamWriter::elements(qsizetype count, qsizetype pieces, const Elements &write)
{
    pieces = std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(count, 1));
    // Pieces continue inside a container; right after a key there is none to continue in.
    if (pieces == 1 || m_filled.empty() || m_afterKey) {
        write(*this, 0, count);
        return;
    }
    // The spare room of the text tells what an element is expected to take.
    const std::vector<QByteArray> texts
        = elementsApart(count, pieces, (m_out.capacity() - m_used) / count, write);

    // Joined in order, each piece copied by a thread of its own: the fresh pages of a large text
    // are touched by several cores at once.
    std::vector<qsizetype> offsets(texts.size() + 1, 0);
    for (size_t piece = 0; piece < texts.size(); ++piece)
        offsets[piece + 1] = offsets[piece] + texts[piece].size();
    char *const to = room(offsets.back());
    ParallelPieces::run(qsizetype(texts.size()), [&](qsizetype piece) {
        const QByteArray &text = texts[size_t(piece)];
        std::memcpy(to + offsets[size_t(piece)], text.constData(), size_t(text.size()));
    });
    m_used += offsets.back();
}

std::vector<QByteArray> JSONStreamWriter::elementsApart(
    qsizetype count, qsizetype pieces, qsizetype perElement, const Elements &write)
{
    if (count == 0)
        return {};
    pieces = std::clamp<qsizetype>(pieces, 1, count);
    // A piece's first element follows the one before it, or opens the container when the piece
    // comes first: each piece's writer starts with the containers as one writer would find them.
    std::vector<QByteArray> texts(static_cast<size_t>(pieces));
    ParallelPieces::run(pieces, [&](qsizetype piece) {
        const qsizetype begin = ParallelPieces::begin(count, pieces, piece);
        const qsizetype end = ParallelPieces::begin(count, pieces, piece + 1);
        std::vector<bool> filled = m_filled;
        filled.back() = filled.back() || piece > 0;
        QByteArray &text = texts[size_t(piece)];
        text.reserve(perElement * (end - begin));
        JSONStreamWriter out(m_indent, text, m_form, std::move(filled));
        write(out, begin, end);
    });
    m_filled.back() = true;
    return texts;
}

JSONStreamWriter::Place JSONStreamWriter::placeOf(qsizetype count)
{
    Place place { m_indent, m_form, m_filled };
    if (count > 0)
        m_filled.back() = true;
    return place;
}

bool JSONStreamWriter::streamElements(const Place &place, qsizetype count, qsizetype perBlock,
    qsizetype threads, qsizetype room, const Elements &write, const BlockStream::Take &take)
{
    perBlock = std::max<qsizetype>(perBlock, 1);
    const qsizetype blocks = (count + perBlock - 1) / perBlock;
    // Twice as many buffers as threads: a thread need not wait for the block before its own to be
    // taken before it starts the next.
    return BlockStream::run(
        blocks, threads, 2 * threads, room,
        [&](qsizetype block, QByteArray &into) {
            // As a piece of elementsApart(): a block's first element follows the one before it.
            std::vector<bool> filled = place.filled;
            filled.back() = filled.back() || block > 0;
            JSONStreamWriter out(place.indent, into, place.form, std::move(filled));
            write(out, block * perBlock, std::min(count, (block + 1) * perBlock));
        },
        take);
}

void JSONStreamWriter::raw(QByteArrayView json)
{
    beforeValue();
    put(json.data(), json.size());
}

} // namespace mirvo
