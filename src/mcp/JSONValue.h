#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <type_traits>
#include <variant>

namespace mirvo {

// The server's one in-memory form of JSON: a closed sum of seven cases with value semantics.
// Arrays and objects share their storage until one copy changes (Qt's implicit sharing).
class JSONValue
{
public:
    enum class Kind { Bool, Int, Double, String, Array, Object, Null };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    // Containers deeper than this are refused by the reader, so that no input can exhaust the
    // stack of anything that walks a value recursively.
    static constexpr int maxDepth = 256;

    JSONValue() = default;
    JSONValue(std::nullptr_t) { }
    JSONValue(bool b)
        : m_value(b)
    { }
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JSONValue(T n)
        : m_value(qint64(n))
    { }
    JSONValue(double d)
        : m_value(d)
    { }
    JSONValue(const QString &s)
        : m_value(s)
    { }
    JSONValue(const char *utf8)
        : m_value(QString::fromUtf8(utf8))
    { }
    JSONValue(Array a)
        : m_value(std::move(a))
    { }
    JSONValue(Object o)
        : m_value(std::move(o))
    { }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The payload when the value is of that case; nothing (or null) for any other case. Tools
    // read arguments this way, so a value of the wrong type counts as missing.
    std::optional<bool> asBool() const;
    std::optional<qint64> asInt() const;
    std::optional<double> asDouble() const;
    const QString *asString() const { return std::get_if<QString>(&m_value); }
    const Array *asArray() const { return std::get_if<Array>(&m_value); }
    const Object *asObject() const { return std::get_if<Object>(&m_value); }

    // The member of an object; null when this is no object or the key is absent.
    const JSONValue *member(QStringView key) const;

    // Same case and equal payloads; objects compare as maps.
    friend bool operator==(const JSONValue &a, const JSONValue &b) { return a.m_value == b.m_value; }

    // Exactly one JSON text (surrounding white space allowed). Numbers that are integers within
    // 64 bits become Int, every other number Double. Nothing when the text is no JSON, is not
    // UTF-8 or nests deeper than maxDepth; the reason goes to *error when given.
    static std::optional<JSONValue> parse(QByteArrayView utf8, QString *error = nullptr);

    // One line, no insignificant white space, keys sorted, "/" not escaped. Nothing when the
    // value cannot be written (a NaN or infinite number).
    std::optional<QByteArray> compact() const;
    // Indented, keys sorted, "/" not escaped; "{}" when the value cannot be written.
    QString prettyPrinted() const;

private:
    std::variant<bool, qint64, double, QString, Array, Object, std::monostate> m_value { std::monostate {} };
};

} // namespace mirvo
