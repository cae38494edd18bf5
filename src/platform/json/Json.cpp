#include "platform/json/Json.h"

namespace mirvo::platform::json {

Parsed parse(const QByteArray &bytes)
{
    Parsed parsed;
    try {
        parsed.value = Value::parse(bytes.begin(), bytes.end());
    } catch (const Value::exception &e) {
        parsed.value = Value();
        parsed.error = QString::fromUtf8(e.what());
        // nlohmann's messages begin with the kind of fault in brackets; the reader wants the rest.
        if (parsed.error.startsWith(u'[')) {
            const qsizetype close = parsed.error.indexOf(u']');
            if (close > 0)
                parsed.error = parsed.error.mid(close + 1).trimmed();
        }
        if (parsed.error.isEmpty())
            parsed.error = QStringLiteral("invalid JSON");
    }
    return parsed;
}

const Value &member(const Value &object, std::string_view key)
{
    static const Value none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

std::optional<QString> string(const Value &object, std::string_view key)
{
    const Value &value = member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return text(value);
}

QString stringOr(const Value &object, std::string_view key)
{
    return text(member(object, key));
}

QString text(const Value &value)
{
    if (!value.is_string())
        return {};
    const auto &s = value.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

Value from(const QString &text)
{
    return text.toStdString();
}

QByteArray compact(const Value &value)
{
    // Our own strings are valid UTF-8; whatever else came in is replaced rather than thrown on.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Value::error_handler_t::replace));
}

} // namespace mirvo::platform::json
