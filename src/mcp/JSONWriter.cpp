#include "mcp/JSONWriter.h"

#include <nlohmann/json.hpp>

#include <QByteArrayView>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mirvo {

namespace {

void writeEscaped(QByteArrayView utf8, QByteArray &out)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    qsizetype run = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + run, i - run);
        run = i + 1;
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
    out.append(utf8.data() + run, utf8.size() - run);
    out += '"';
}

bool hasSurrogate(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSurrogate(); });
}

class Writer
{
public:
    Writer(int indent, QByteArray &out)
        : m_indent(indent)
        , m_out(out)
    { }

    bool value(const JSONValue &v, int depth)
    {
        switch (v.kind()) {
        case JSONValue::Kind::Null:
            m_out += "null";
            return true;
        case JSONValue::Kind::Bool:
            m_out += *v.asBool() ? "true" : "false";
            return true;
        case JSONValue::Kind::Int:
            m_out += QByteArray::number(*v.asInt());
            return true;
        case JSONValue::Kind::Double: {
            const double d = *v.asDouble();
            // The standard would print "null" for these; a reply must not silently change a value.
            if (!std::isfinite(d))
                return false;
            m_out += QByteArray::fromStdString(nlohmann::json(d).dump());
            return true;
        }
        case JSONValue::Kind::String:
            string(*v.asString());
            return true;
        case JSONValue::Kind::Array:
            return array(*v.asArray(), depth);
        case JSONValue::Kind::Object:
            return object(*v.asObject(), depth);
        }
        return false;
    }

private:
    // Encodes straight into the output and escapes only when the text needs it, which most texts
    // of a reply do not: no temporary copy per string.
    void string(QStringView text)
    {
        const qsizetype start = m_out.size();
        m_out.resize(start + 1 + 3 * text.size());
        char *begin = m_out.data() + start + 1;
        char *end = m_encoder.appendToBuffer(begin, text);
        const bool plain = std::all_of(begin, end, [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && c != '"' && c != '\\';
        });
        if (plain) {
            m_out[start] = '"';
            m_out.resize(end - m_out.constData());
            m_out += '"';
            return;
        }
        const QByteArray utf8(begin, end - begin);
        m_out.resize(start);
        writeEscaped(utf8, m_out);
    }

    void newline(int depth)
    {
        if (m_indent < 0)
            return;
        static const QByteArray spaces(256, ' ');
        m_out += '\n';
        for (qsizetype left = qsizetype(m_indent) * depth; left > 0; left -= spaces.size())
            m_out.append(spaces.constData(), std::min(left, spaces.size()));
    }

    bool array(const JSONValue::Array &items, int depth)
    {
        if (items.isEmpty()) {
            m_out += "[]";
            return true;
        }
        m_out += '[';
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                m_out += ',';
            newline(depth + 1);
            if (!value(items[i], depth + 1))
                return false;
        }
        newline(depth);
        m_out += ']';
        return true;
    }

    bool object(const JSONValue::Object &members, int depth)
    {
        if (members.isEmpty()) {
            m_out += "{}";
            return true;
        }
        // QMap orders by UTF-16 code units, which is UTF-8 byte order except where characters
        // beyond the basic plane (surrogate pairs) meet the last block of it; only then is the
        // order worked out on the bytes.
        if (std::none_of(members.keyBegin(), members.keyEnd(), hasSurrogate)) {
            m_out += '{';
            for (auto it = members.cbegin(); it != members.cend(); ++it) {
                if (it != members.cbegin())
                    m_out += ',';
                newline(depth + 1);
                string(it.key());
                m_out += m_indent < 0 ? ":" : ": ";
                if (!value(it.value(), depth + 1))
                    return false;
            }
            newline(depth);
            m_out += '}';
            return true;
        }
        // Equal bytes keep the later member, as a map would.
        std::vector<std::pair<QByteArray, const JSONValue *>> sorted;
        sorted.reserve(size_t(members.size()));
        bool resort = false;
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            resort = resort || hasSurrogate(it.key());
            sorted.emplace_back(m_encoder.encode(it.key()), &it.value());
        }
        if (resort) {
            std::stable_sort(
                sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            const auto last = std::unique(sorted.rbegin(), sorted.rend(),
                [](const auto &a, const auto &b) { return a.first == b.first; });
            sorted.erase(sorted.begin(), last.base());
        }

        m_out += '{';
        bool first = true;
        for (const auto &[key, member] : sorted) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            writeEscaped(key, m_out);
            m_out += m_indent < 0 ? ":" : ": ";
            if (!value(*member, depth + 1))
                return false;
        }
        newline(depth);
        m_out += '}';
        return true;
    }

    int m_indent;
    QByteArray &m_out;
    // Stateless: a lone surrogate becomes U+FFFD, so the text is always valid UTF-8.
    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringConverter::Flag::Stateless };
};

} // namespace

bool JSONWriter::write(const JSONValue &value, int indent, QByteArray &out)
{
    return Writer(indent, out).value(value, 0);
}

} // namespace mirvo
