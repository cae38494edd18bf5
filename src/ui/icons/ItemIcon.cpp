/*
 * Turns an icon value into a pixmap, choosing by its spelling between a file image, emoji text and
 * a named symbol. pixmap() settles the pixel ratio, builds a key and looks for a kept drawing; on
 * a miss it calls draw(), which picks the kind again and paints. The two must agree on what a
 * drawing depends on: an input that draw() uses but the key lacks would hand out a stale picture.
 */
#include "ui/icons/ItemIcon.h"

#include "ui/icons/IconImageCache.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Tones.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

bool ItemIcon::isEmojiIcon(const QString &value)
{
    // Whole code points are compared, with surrogate pairs joined. One above the limit is enough,
    // and an empty value has none, so it counts as a symbol.
    for (const char32_t scalar : value.toUcs4()) {
        if (scalar > 0x7F)
            return true;
    }
    return false;
}

ItemIcon::Kind ItemIcon::kindOf(const QString &value)
{
    // Tested before the emoji check, so that a path with accented letters stays a path.
    if (value.startsWith(u'/') || value.startsWith(u"~/"))
        return Kind::image;
    return isEmojiIcon(value) ? Kind::emoji : Kind::symbol;
}

QColor ItemIcon::secondary(const QPalette &palette)
{
    return Tones::secondary(palette);
}

namespace {

// Pixmaps belong to the thread of the windows; so does this cache.
QCache<QString, QPixmap> &drawings()
{
    // Each insert uses the default cost of 1, so the limit counts drawings and not bytes.
    static QCache<QString, QPixmap> cache(ItemIcon::kCacheEntries);
    return cache;
}

} // namespace

int ItemIcon::cachedCount()
{
    return int(drawings().count());
}

QPixmap ItemIcon::pixmap(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
    const QFont &font, int size, qreal devicePixelRatio)
{
    // Everything the drawing depends on: a symbol its colour, an emoji the font and the text
    // colour, an image its file (whose own cache notices a changed file).
    if (devicePixelRatio <= 0)
        devicePixelRatio = SymbolIcons::screenRatio();
    const Kind kind = kindOf(value);
    // The separator keeps fields apart: without it, "a1" at size 6 and "a" at size 16 would begin
    // alike.
    QString key = value + u'\x1f' + QString::number(size) + u'\x1f' + QString::number(devicePixelRatio);
    if (kind == Kind::symbol)
        key += u'\x1f' + QString::number(tint.value_or(secondary(palette)).rgba(), 16);
    else if (kind == Kind::emoji)
        key += u'\x1f' + font.key() + u'\x1f'
            + QString::number(palette.color(QPalette::WindowText).rgba(), 16);
    // The cache owns the pixmap and may delete it on a later insert, so a copy is returned and not
    // the pointer.
    if (const QPixmap *kept = drawings().object(key))
        return *kept;
    const QPixmap drawn = draw(value, tint, palette, font, size, devicePixelRatio);
    // A file image may change on disk: only its decoded file is kept (by the image cache).
    if (kind != Kind::image)
        drawings().insert(key, new QPixmap(drawn));
    return drawn;
}

QPixmap ItemIcon::draw(const QString &value, const std::optional<QColor> &tint, const QPalette &palette,
    const QFont &font, int size, qreal devicePixelRatio)
{
    const Kind kind = kindOf(value);
    if (kind == Kind::image) {
        const QImage image = IconImageCache::image(value);
        if (!image.isNull()) {
            // Aspect fill, cropped, in a rounded square.
            const int device = qRound(size * devicePixelRatio);
            // A 200 × 100 image for size 16 at ratio 2 becomes 64 × 32 device pixels, shown as 32
            // × 16, and is drawn at x = -8, which crops both sides equally.
            QImage scaled
                = image.scaled(device, device, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Must come before the logical size is read, or the centring would work with device
            // pixels.
            scaled.setDevicePixelRatio(devicePixelRatio);
            const QSizeF shown = scaled.deviceIndependentSize();
            QPixmap out(QSize(size, size) * devicePixelRatio);
            out.setDevicePixelRatio(devicePixelRatio);
            out.fill(Qt::transparent);
            QPainter painter(&out);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(0, 0, size, size), 6 * size / 16.0, 6 * size / 16.0);
            painter.setClipPath(clip);
            painter.drawImage(QPointF((size - shown.width()) / 2, (size - shown.height()) / 2), scaled);
            return out;
        }
    } else if (kind == Kind::emoji) {
        QPixmap out(QSize(size, size) * devicePixelRatio);
        out.setDevicePixelRatio(devicePixelRatio);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        QFont f = font;
        // Two pixels smaller than the box, 14 for size 16, and at least 1 because a font rejects a
        // pixel size of zero or less.
        f.setPixelSize(qMax(1, size - 2));
        painter.setFont(f);
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, value);
        return out;
    }
    return SymbolIcons::pixmap(value, size, tint.value_or(secondary(palette)), devicePixelRatio);
}

} // namespace mirvo
