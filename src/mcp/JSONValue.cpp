/*
 * Turns JSON text into a JSONValue and back, and gives typed access to its payload. The library's
 * event parser calls Builder once per token; Builder keeps a stack of open containers and hands
 * each finished value to the innermost one, or makes it the root when none is open. A handler that
 * returns false stops the parse, and the first recorded reason becomes the caller's error text.
 * Writing is left to JSONWriter, whose failure becomes an empty result or a fallback text.
 */
#include "mcp/JSONValue.h"

#include "mcp/JSONWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mirvo {

using nlohmann::json;

namespace {

// Builds a JSONValue straight from the reader's events, so that no second tree is made and the
// nesting depth is checked before anything deep is built.
class Builder
{
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool null() { return put(JSONValue()); }
    bool boolean(bool b) { return put(JSONValue(b)); }
    bool number_integer(number_integer_t n) { return put(JSONValue(qint64(n))); }
    // The reader sends integers without a minus sign here. 9223372036854775807 still fits and
    // stays an Int; 9223372036854775808 becomes a Double, which may round larger values.
    bool number_unsigned(number_unsigned_t n)
    {
        if (n <= number_unsigned_t(std::numeric_limits<qint64>::max()))
            return put(JSONValue(qint64(n)));
        return put(JSONValue(double(n)));
    }
    bool number_float(number_float_t d, const string_t &)
    {
        // "1e400" overflows to infinity, which no JSON text can carry back out.
        if (!std::isfinite(d))
            return fail("number out of range");
        return put(JSONValue(double(d)));
    }
    bool string(string_t &s) { return put(JSONValue(QString::fromStdString(s))); }
    bool binary(binary_t &) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(false); }
    bool key(string_t &k)
    {
        // The key waits in its own object's frame, so a nested object met as the value cannot
        // overwrite it.
        m_frames.back().key = QString::fromStdString(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(true); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        return fail(e.what());
    }

    std::optional<JSONValue> &result() { return m_root; }
    const QString &error() const { return m_error; }

private:
    // One open container: isArray decides which of array and object is filled, and key matters
    // only for an object.
    struct Frame
    {
        bool isArray = false;
        JSONValue::Array array;
        JSONValue::Object object;
        QString key;
    };

    bool fail(const char *why)
    {
        if (m_error.isEmpty())
            m_error = QString::fromUtf8(why);
        return false;
    }

    bool open(bool isArray)
    {
        // Checked before the push: with maxDepth 256, the 256th nested container still opens and
        // the 257th ends the parse.
        if (int(m_frames.size()) >= JSONValue::maxDepth)
            return fail("nested too deeply");
        m_frames.push_back(Frame { isArray, {}, {}, {} });
        return true;
    }

    bool close()
    {
        // The frame must leave the stack first, since put() adds to whatever is on top, which now
        // has to be the parent.
        Frame done = std::move(m_frames.back());
        m_frames.pop_back();
        return put(done.isArray ? JSONValue(std::move(done.array)) : JSONValue(std::move(done.object)));
    }

    bool put(JSONValue v)
    {
        if (m_frames.empty()) {
            m_root = std::move(v);
            return true;
        }
        Frame &top = m_frames.back();
        if (top.isArray)
            top.array.append(std::move(v));
        else
            top.object.insert(top.key, std::move(v)); // a repeated key keeps its last value
        return true;
    }

    std::vector<Frame> m_frames;
    std::optional<JSONValue> m_root;
    QString m_error;
};

} // namespace

std::optional<bool> JSONValue::asBool() const
{
    if (const bool *b = std::get_if<bool>(&m_value))
        return *b;
    return std::nullopt;
}

std::optional<qint64> JSONValue::asInt() const
{
    if (const qint64 *n = std::get_if<qint64>(&m_value))
        return *n;
    return std::nullopt;
}

// An Int is not converted: text "3" parses to an Int and gives nothing here, while "3.0" gives 3.
std::optional<double> JSONValue::asDouble() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return *d;
    return std::nullopt;
}

// The pointer refers into this object's own map, so it must not be used after the object is
// changed or destroyed.
const JSONValue *JSONValue::member(QStringView key) const
{
    const Object *o = asObject();
    if (!o)
        return nullptr;
    const auto it = o->constFind(key.toString());
    return it == o->cend() ? nullptr : &it.value();
}

std::optional<JSONValue> JSONValue::parse(QByteArrayView utf8, QString *error)
{
    // The reader takes a NUL byte for the end of the text and would answer with the value before
    // it. No JSON text holds one (in a string it must be written \u0000), so it is refused here.
    if (utf8.contains('\0')) {
        if (error)
            *error = QStringLiteral("Kein gültiger JSON-Wert.");
        return std::nullopt;
    }
    Builder builder;
    // A null view is replaced by an empty text, so the reader gets a valid pointer and reports a
    // parse error.
    const char *begin = utf8.isNull() ? "" : utf8.data();
    const bool ok = json::sax_parse(begin, begin + utf8.size(), &builder);
    // A root alone proves nothing: for "1 2" the 1 is already stored when the second number fails
    // the parse.
    if (!ok || !builder.result()) {
        if (error)
            *error = builder.error().isEmpty() ? QStringLiteral("Kein gültiger JSON-Wert.") : builder.error();
        return std::nullopt;
    }
    return std::move(builder.result());
}

std::optional<QByteArray> JSONValue::compact() const
{
    QByteArray text;
    // A failed write may leave part of the text behind, so the buffer is dropped.
    if (!JSONWriter::write(*this, -1, text))
        return std::nullopt;
    return text;
}

QString JSONValue::prettyPrinted() const
{
    QByteArray text;
    return JSONWriter::write(*this, 2, text) ? QString::fromUtf8(text) : QStringLiteral("{}");
}

} // namespace mirvo
