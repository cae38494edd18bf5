#include "ui/icons/ItemIcon.h"

#include "ui/icons/IconImageCache.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Tones.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

bool ItemIcon::isEmojiIcon(const QString &value)
{
    for (const char32_t scalar : value.toUcs4()) {
        if (scalar > 0x7F)
            return true;
    }
    return false;
}

ItemIcon::Kind ItemIcon::kindOf(const QString &value)
{
    if (value.startsWith(u'/') || value.startsWith(u"~/"))
        return Kind::image;
    return isEmojiIcon(value) ? Kind::emoji : Kind::symbol;
}

QColor ItemIcon::secondary(const QPalette &palette)
{
    return Tones::secondary(palette);
}

QPixmap ItemIcon::pixmap(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
    const QFont &font, int size)
{
    const Kind kind = kindOf(value);
    if (kind == Kind::image) {
        const QImage image = IconImageCache::image(value);
        if (!image.isNull()) {
            // Aspect fill, cropped, in a rounded square.
            const QImage scaled
                = image.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            QPixmap out(size, size);
            out.fill(Qt::transparent);
            QPainter painter(&out);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(0, 0, size, size), 6 * size / 16.0, 6 * size / 16.0);
            painter.setClipPath(clip);
            painter.drawImage(QPoint((size - scaled.width()) / 2, (size - scaled.height()) / 2), scaled);
            return out;
        }
    } else if (kind == Kind::emoji) {
        QPixmap out(size, size);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        QFont f = font;
        f.setPixelSize(qMax(1, size - 2));
        painter.setFont(f);
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, value);
        return out;
    }
    return SymbolIcons::pixmap(value, size, tint.value_or(secondary(palette)));
}

} // namespace mirvo
