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
    // Each drawing is kept (the most recent kCacheEntries of them) and handed out again for the
    // same value, size, pixel ratio, colour and font: a list shows the same few icons on many rows,
    // and a colour emoji is decoded from its font's bitmap only once per size. Without a pixel
    // ratio (0) it is drawn for the screens' highest one.
    static QPixmap pixmap(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
        const QFont &font, int size = 16, qreal devicePixelRatio = 0);
    // The colour a symbol without tint is drawn in.
    static QColor secondary(const QPalette &palette);

    static constexpr int kCacheEntries = 512;
    // How many drawings are kept now (tests).
    static int cachedCount();

private:
    static QPixmap draw(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
        const QFont &font, int size, qreal devicePixelRatio);
};

} // namespace mirvo
