#include "mcp/JSONStreamWriter.h"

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

} // namespace

JSONStreamWriter::JSONStreamWriter(int indent, QByteArray &out)
    : m_indent(indent)
    , m_out(out)
    , m_used(out.size())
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
    // Room for the common case of a few escapes; a text made of them grows the buffer as usual.
    out.reserve(out.size() + utf8.size() + utf8.size() / 8 + 2);
    JSONStreamWriter writer(-1, out);
    writer.escaped(utf8);
}

QByteArray JSONStreamWriter::jsonString(QStringView text)
{
    QByteArray out;
    JSONStreamWriter(-1, out).string(text);
    return out;
}

void JSONStreamWriter::escaped(QByteArrayView utf8)
{
    // What follows the backslash for each byte that needs one; 'u' for \u00xx, 0 for none.
    static constexpr auto kEscapes = [] {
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
    static constexpr char hex[] = "0123456789abcdef";
    // In blocks, each with room for its worst case (six bytes for one), so that the loop writes
    // without a check per byte and a large text needs no room many times its size.
    constexpr qsizetype kBlock = 64 * 1024;
    put('"');
    for (qsizetype from = 0; from < utf8.size(); from += kBlock) {
        const qsizetype n = std::min(kBlock, utf8.size() - from);
        const auto *in = reinterpret_cast<const unsigned char *>(utf8.data() + from);
        char *const start = room(6 * n);
        char *o = start;
        for (qsizetype i = 0; i < n; ++i) {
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
        m_used += o - start;
    }
    put('"');
}

void JSONStreamWriter::separate(bool comma, qsizetype depth)
{
    // The separator, the line break and the indentation in one append where they fit, which they
    // do at every depth a reply reaches.
    static constexpr qsizetype kMost = 256;
    static const QByteArray run = QByteArray(",\n") + QByteArray(kMost, ' ');
    if (m_indent < 0) {
        if (comma)
            put(',');
        return;
    }
    const qsizetype width = qsizetype(m_indent) * depth;
    const char *from = run.constData() + (comma ? 0 : 1);
    const qsizetype head = comma ? 2 : 1;
    if (width <= kMost) {
        put(from, head + width);
        return;
    }
    put(from, head);
    for (qsizetype left = width; left > 0; left -= kMost)
        put(run.constData() + 2, std::min(left, kMost));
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
    char *const start = room(name.size() + 4);
    char *p = start;
    *p++ = '"';
    for (const char c : name)
        *p++ = c;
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
    char *const start = room(2 + 3 * text.size());
    char *begin = start + 1;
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
        *start = '"';
        *end = '"';
        m_used += end + 1 - start;
        return;
    }
    // Escaping writes over the bytes it reads: they are copied first.
    const QByteArray utf8(begin, end - begin);
    escaped(utf8);
}

void JSONStreamWriter::utf8String(QByteArrayView text)
{
    beforeValue();
    escaped(text);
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

void JSONStreamWriter::raw(QByteArrayView json)
{
    beforeValue();
    put(json.data(), json.size());
}

} // namespace mirvo
