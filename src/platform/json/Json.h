#pragma once

// JSON as the program reads and writes it outside the assistant server: nlohmann::json, with Qt's
// strings at the edges and never an exception. What other programs and servers hand us is read
// member by member; a member of another type than the one asked for counts as missing.
#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace mirvo::platform::json {

using Value = nlohmann::json;

// A parsed text, or why it is none: `error` is empty exactly when `value` holds the text.
struct Parsed
{
    Value value;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
Parsed parse(const QByteArray &bytes);

// The member `key` of an object; null when `object` is no object or has no such member.
const Value &member(const Value &object, std::string_view key);
// The member's text; none when it is missing or no string.
std::optional<QString> string(const Value &object, std::string_view key);
// The member's text, empty when it is missing or no string.
QString stringOr(const Value &object, std::string_view key);
// The text of a value, empty for a value of another type.
QString text(const Value &value);

Value from(const QString &text);
// The compact text of a value, in UTF-8.
QByteArray compact(const Value &value);

} // namespace mirvo::platform::json
