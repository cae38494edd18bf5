/*
 * Paints a title on a rounded, translucent patch that is sized to the text and lets mouse events
 * through.
 */
#include "ui/planning/timeline/BandChip.h"

#include <QPainter>

namespace mirvo {

namespace {
constexpr int kPadX = 8;
constexpr int kPadY = 3;
} // namespace

BandChip::BandChip(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    QFont f = font();
    // Set before any measuring, as sizeHint() and the painting both use this font.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    setFont(f);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BandChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text 40 wide and 12 high gives a chip of 56 by 18.
    return { kPadX + metrics.horizontalAdvance(m_text) + kPadX, kPadY + metrics.height() + kPadY };
}

void BandChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    // Only the patch is translucent; the text is drawn afterwards at the palette's own strength.
    fill.setAlphaF(0.22f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(kPadX, 0, -kPadX, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace mirvo
