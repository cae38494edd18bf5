#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace mirvo {

// Colours as the configuration, the lane styles and the palette store them: six hex digits RRGGBB,
// optionally after one "#", opaque sRGB. No short form and no alpha pair.
class HexColor
{
public:
    static std::optional<QColor> parse(const QString &text);
    // An item's colour as the configuration may hold it: none when absent or unreadable.
    static std::optional<QColor> tint(const std::optional<QString> &text);
    // Six upper-case digits without "#", the form the program writes.
    static QString format(const QColor &color);
};

} // namespace mirvo
