#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include <optional>

namespace mirvo {

// Draws an icon value: an image path (beginning "/" or "~/"), else emoji text (any character
// above U+007F), else a symbol name. A path that cannot be loaded falls through to the symbol
// lookup, which finds nothing and draws nothing.
class ItemIcon
{
public:
    enum class Kind { image, emoji, symbol };
    static Kind kindOf(const QString &value);
    static bool isEmojiIcon(const QString &value);

    // A size × size pixmap. A symbol takes the tint, or the palette's secondary text colour.
    static QPixmap pixmap(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
        const QFont &font, int size = 16);
    // The colour a symbol without tint is drawn in.
    static QColor secondary(const QPalette &palette);
};

} // namespace mirvo
