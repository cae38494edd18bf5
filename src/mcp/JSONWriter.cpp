#include "mcp/JSONWriter.h"

#include "mcp/JSONStreamWriter.h"

#include <nlohmann/json.hpp>

#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mirvo {

namespace {

bool hasSurrogate(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSurrogate(); });
}

class Writer
{
public:
    Writer(int indent, QByteArray &out)
        : m_stream(indent, out)
    { }

    bool value(const JSONValue &v)
    {
        switch (v.kind()) {
        case JSONValue::Kind::Null:
            m_stream.null();
            return true;
        case JSONValue::Kind::Bool:
            m_stream.boolean(*v.asBool());
            return true;
        case JSONValue::Kind::Int:
            m_stream.integer(*v.asInt());
            return true;
        case JSONValue::Kind::Double: {
            const double d = *v.asDouble();
            // The standard would print "null" for these; a reply must not silently change a value.
            if (!std::isfinite(d))
                return false;
            m_stream.raw(nlohmann::json(d).dump());
            return true;
        }
        case JSONValue::Kind::String:
            m_stream.string(*v.asString());
            return true;
        case JSONValue::Kind::Array:
            return array(*v.asArray());
        case JSONValue::Kind::Object:
            return object(*v.asObject());
        }
        return false;
    }

private:
    bool array(const JSONValue::Array &items)
    {
        m_stream.beginArray();
        for (const JSONValue &item : items) {
            if (!value(item))
                return false;
        }
        m_stream.endArray();
        return true;
    }

    bool object(const JSONValue::Object &members)
    {
        // QMap orders by UTF-16 code units, which is UTF-8 byte order except where characters
        // beyond the basic plane (surrogate pairs) meet the last block of it; only then is the
        // order worked out on the bytes.
        if (std::none_of(members.keyBegin(), members.keyEnd(), hasSurrogate)) {
            m_stream.beginObject();
            for (auto it = members.cbegin(); it != members.cend(); ++it) {
                m_stream.key(it.key());
                if (!value(it.value()))
                    return false;
            }
            m_stream.endObject();
            return true;
        }
        // Equal bytes keep the later member, as a map would.
        std::vector<std::pair<QByteArray, const JSONValue *>> sorted;
        sorted.reserve(size_t(members.size()));
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            sorted.emplace_back(m_encoder.encode(it.key()), &it.value());
        std::stable_sort(
            sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        const auto last = std::unique(
            sorted.rbegin(), sorted.rend(), [](const auto &a, const auto &b) { return a.first == b.first; });
        sorted.erase(sorted.begin(), last.base());

        m_stream.beginObject();
        for (const auto &[key, member] : sorted) {
            m_stream.utf8Key(key);
            if (!value(*member))
                return false;
        }
        m_stream.endObject();
        return true;
    }

    JSONStreamWriter m_stream;
    // Stateless: a lone surrogate becomes U+FFFD, so the text is always valid UTF-8.
    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringConverter::Flag::Stateless };
};

} // namespace

bool JSONWriter::write(const JSONValue &value, int indent, QByteArray &out)
{
    return Writer(indent, out).value(value);
}

} // namespace mirvo
