/*
 * Converts between stored hex text and colours; HexRgb decides what counts as valid, and text it
 * refuses becomes an empty optional.
 */
#include "ui/style/HexColor.h"

#include "core/text/HexRgb.h"

namespace mirvo {

std::optional<QColor> HexColor::parse(const QString &text)
{
    const std::optional<QString> digits = HexRgb::parse(text);
    if (!digits)
        return std::nullopt;
    const uint value = digits->toUInt(nullptr, 16);
    // "FF9500" splits into red 255, green 149 and blue 0.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<QColor> HexColor::tint(const std::optional<QString> &text)
{
    return text ? parse(*text) : std::nullopt;
}

QString HexColor::format(const QColor &color)
{
    // Padding keeps two digits per channel: 10 becomes "0A". Alpha is dropped.
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace mirvo
