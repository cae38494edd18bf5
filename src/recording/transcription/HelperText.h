#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace mirvo::HelperText {

// Every kind of line break a helper's output or a note may hold; a carriage return and line feed
// pair counts once.
const QRegularExpression &lineBreaks();

// The bytes as UTF-8 text; none when they are not valid UTF-8 (also a sequence cut at the end).
std::optional<QString> strictUtf8(const QByteArray &bytes);
// The same, with an empty text for bytes that are not valid UTF-8.
QString utf8OrEmpty(const QByteArray &bytes);

} // namespace mirvo::HelperText
