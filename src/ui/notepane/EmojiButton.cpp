/*
 * Draws a note's icon value, or a prompt when there is none, as a button that takes exactly the
 * size of its content. setEmoji classifies the value into a Look and stores the string to draw as
 * the button's text; sizeHint and paintEvent both branch on that Look. Frame side, padding and
 * font size depend on whether there is a cover, so the two must use the same helpers or the
 * drawing would no longer fit the widget.
 */
#include "ui/notepane/EmojiButton.h"

#include "core/i18n/Localization.h"
#include "ui/icons/IconImageCache.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/EmojiFont.h"
#include "ui/style/Tones.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {
constexpr int kAddIcon = 16;
constexpr int kAddGap = 5;
} // namespace

EmojiButton::EmojiButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("emojiButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(L("Emoji for this note"));
    // With a fixed policy the size hint is the size, which is why setEmoji has to announce each
    // change of it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EmojiButton::setEmoji(const std::optional<QString> &emoji, bool hasCover)
{
    m_emoji = emoji;
    m_hasCover = hasCover;
    // Drops the previous picture, which would otherwise stay in memory behind a text or symbol.
    m_picture = QImage();
    if (!emoji) {
        m_look = Look::addEmoji;
    } else if (emoji->startsWith(u'/') || emoji->startsWith(QStringLiteral("~/"))) {
        // A picture that cannot be loaded takes the symbol path, which names nothing: the frame
        // stays empty.
        m_picture = IconImageCache::image(*emoji);
        m_look = m_picture.isNull() ? Look::symbol : Look::picture;
    } else {
        m_look = ItemIcon::isEmojiIcon(*emoji) ? Look::text : Look::symbol;
    }
    setText(m_look == Look::addEmoji ? L("Add emoji") : *emoji);
    // Needed even when the text is unchanged: the same emoji gains or loses size and tile with the
    // cover.
    updateGeometry();
    update();
}

int EmojiButton::drawnSize() const
{
    switch (m_look) {
    case Look::text:
        return m_hasCover ? 44 : 34;
    case Look::symbol:
    case Look::picture:
        return frameSide();
    case Look::addEmoji:
        return 0;
    }
    return 0;
}

QFont EmojiButton::emojiFont() const
{
    // Meant for Look::text only. For the prompt drawnSize is 0, which is no valid point size.
    QFont f = EmojiFont::over(font());
    f.setPointSize(drawnSize());
    return f;
}

QSize EmojiButton::sizeHint() const
{
    if (m_look == Look::addEmoji) {
        const QFontMetrics fm(font());
        // A prompt text 60 pixels wide and 18 high gives 16 + 5 + 60 + 2 = 83 by 22.
        return QSize(
            kAddIcon + kAddGap + fm.horizontalAdvance(text()) + 2, std::max(kAddIcon, fm.height()) + 4);
    }
    QSize content(frameSide(), frameSide());
    if (m_look == Look::text) {
        const QFontMetrics fm(emojiFont());
        content = QSize(fm.horizontalAdvance(text()), fm.height());
    }
    // Over a cover a picture takes 52 + 2 * 4 = 60 pixels a side; without one there is no padding
    // and it takes 40.
    return content + QSize(2 * padding(), 2 * padding());
}

void EmojiButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_look == Look::addEmoji) {
        const QColor ink = Tones::secondary(palette());
        const int y = (height() - kAddIcon) / 2;
        painter.drawPixmap(
            0, y, SymbolIcons::pixmap(QStringLiteral("face.smiling"), kAddIcon, ink, devicePixelRatioF()));
        painter.setPen(ink);
        painter.drawText(
            QRect(kAddIcon + kAddGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        return;
    }
    if (onTile()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Brand::editorBackground(palette()));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    const QRect inner = rect().adjusted(padding(), padding(), -padding(), -padding());
    const int side = frameSide();
    // QRect::center rounds down for even sizes, and the + 1 makes up for it. Over a cover, inner
    // spans 4 to 55 with its centre at 29, and 29 - 26 + 1 = 4 puts the frame exactly on it.
    const QRect frame(inner.center().x() - side / 2 + 1, inner.center().y() - side / 2 + 1, side, side);
    switch (m_look) {
    case Look::picture: {
        QPainterPath clip;
        // The whole picture is kept, none of it cropped: 800 x 400 becomes 52 x 26 in a frame of
        // 52.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() + 0.5 - fitted.width() / 2,
            frame.center().y() + 0.5 - fitted.height() / 2, fitted.width(), fitted.height());
        // The clip follows the fitted picture, not the square frame, so a wide or tall picture
        // gets rounded corners too.
        clip.addRoundedRect(target, 6, 6);
        painter.setClipPath(clip);
        painter.drawImage(target, m_picture);
        break;
    }
    case Look::symbol: {
        // Smaller than the frame of 52 or 40, which leaves a margin around the symbol.
        const int glyph = m_hasCover ? 36 : 28;
        const QPixmap pix = SymbolIcons::pixmap(text(), glyph, Brand::slate(), devicePixelRatioF());
        if (!pix.isNull())
            painter.drawPixmap(frame.center().x() - glyph / 2 + 1, frame.center().y() - glyph / 2 + 1, pix);
        break;
    }
    case Look::text:
        painter.setFont(emojiFont());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inner, Qt::AlignCenter, text());
        break;
    // Already painted and returned above; listed so that the switch covers every Look.
    case Look::addEmoji:
        break;
    }
}

} // namespace mirvo
