/*
 * Converts colours between six-digit hex text and components from 0 to 1.
 */
#include "core/text/HexRgb.h"

#include <algorithm>
#include <cmath>

namespace mirvo {

std::optional<QString> HexRgb::parse(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    if (digits.size() != 6)
        return std::nullopt;
    // Only ASCII digits and letters pass; digits of other scripts are refused.
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    return digits.toUpper();
}

QString HexRgb::format(double red, double green, double blue)
{
    const auto channel = [](double value) {
        // 0.5 gives 127.5, rounded to 128 and written "80"; 1.2 gives 306, clamped to 255, "FF".
        const long byte = std::clamp(std::lround(value * 255.0), 0L, 255L);
        return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    return channel(red) + channel(green) + channel(blue);
}

} // namespace mirvo
