#include "mcp/JSONStreamWriter.h"

#include <algorithm>

namespace mirvo {

namespace {

bool needsEscape(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '"' || c == '\\';
}

} // namespace

void JSONStreamWriter::appendEscaped(QByteArrayView utf8, QByteArray &out)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Reserved for the common case of a few escapes; a text made of them grows the buffer as usual.
    out.reserve(out.size() + utf8.size() + utf8.size() / 8 + 2);
    out += '"';
    const char *run = utf8.data(); // start of the bytes not yet copied
    const char *const end = utf8.data() + utf8.size();
    for (const char *p = run; (p = std::find_if(p, end, needsEscape)) != end; ++p) {
        out.append(run, p - run);
        run = p + 1;
        const auto c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char code[] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF] };
            out.append(code, sizeof code);
        }
        }
    }
    out.append(run, end - run);
    out += '"';
}

void JSONStreamWriter::newline(qsizetype depth)
{
    if (m_indent < 0)
        return;
    static const QByteArray spaces(256, ' ');
    m_out += '\n';
    for (qsizetype left = qsizetype(m_indent) * depth; left > 0; left -= spaces.size())
        m_out.append(spaces.constData(), std::min(left, spaces.size()));
}

void JSONStreamWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_filled.empty())
        return;
    if (m_filled.back())
        m_out += ',';
    m_filled.back() = true;
    newline(qsizetype(m_filled.size()));
}

void JSONStreamWriter::open(char bracket)
{
    beforeValue();
    m_out += bracket;
    m_filled.push_back(false);
}

void JSONStreamWriter::close(char bracket)
{
    const bool filled = m_filled.back();
    m_filled.pop_back();
    // An empty container closes on the line it opened: "{}" and "[]".
    if (filled)
        newline(qsizetype(m_filled.size()));
    m_out += bracket;
}

void JSONStreamWriter::key(QStringView name)
{
    beforeValue();
    quoted(name);
    m_out += m_indent < 0 ? ":" : ": ";
    m_afterKey = true;
}

void JSONStreamWriter::utf8Key(QByteArrayView name)
{
    beforeValue();
    appendEscaped(name, m_out);
    m_out += m_indent < 0 ? ":" : ": ";
    m_afterKey = true;
}

void JSONStreamWriter::key(QLatin1StringView name)
{
    beforeValue();
    m_out += '"';
    m_out.append(name.data(), name.size());
    m_out += m_indent < 0 ? "\":" : "\": ";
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
    const qsizetype start = m_out.size();
    m_out.resize(start + 1 + 3 * text.size());
    char *begin = m_out.data() + start + 1;
    char *end = m_encoder.appendToBuffer(begin, text);
    if (std::none_of(begin, end, needsEscape)) {
        m_out[start] = '"';
        m_out.resize(end - m_out.constData());
        m_out += '"';
        return;
    }
    const QByteArray utf8(begin, end - begin);
    m_out.resize(start);
    appendEscaped(utf8, m_out);
}

void JSONStreamWriter::utf8String(QByteArrayView text)
{
    beforeValue();
    appendEscaped(text, m_out);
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
    m_out.append(p, end - p);
}

void JSONStreamWriter::boolean(bool b)
{
    beforeValue();
    m_out += b ? "true" : "false";
}

void JSONStreamWriter::null()
{
    beforeValue();
    m_out += "null";
}

void JSONStreamWriter::raw(QByteArrayView json)
{
    beforeValue();
    m_out.append(json.data(), json.size());
}

} // namespace mirvo
