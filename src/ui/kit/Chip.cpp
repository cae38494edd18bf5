/*
 * Draws a pill of optional dot, optional symbol and text, and runs a stored callback on a click.
 * The constructor takes all the inputs; font, colours and border then follow from the style and,
 * in part, the palette. sizeHint() and paintAt() step through the same paddings and gaps, so a
 * change to one must be made in the other. paintEvent() hands the widget's own rectangle to
 * paintAt(), which can serve painters of other devices too.
 */
#include "ui/kit/Chip.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr int kPadX = 9;
constexpr int kPadY = 3;
constexpr int kGap = 5;
constexpr int kDot = 8;
constexpr int kSymbol = 10;
constexpr qreal kRadius = 6;

// Multiplies the alpha the colour already has instead of replacing it: a colour at 0.5 faded by
// 0.5 ends at 0.25.
QColor faded(QColor c, double alpha)
{
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

} // namespace

Chip::Chip(const QString &text, Style style, std::optional<QColor> dot, std::optional<QString> symbol,
    const QColor &symbolColor, bool active, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
    , m_dot(std::move(dot))
    , m_symbol(std::move(symbol))
    , m_symbolColor(symbolColor)
    , m_active(active)
    , m_action(std::move(action))
{
    setText(text);
    // textFont() reads m_style, which the initialiser list has set by now. sizeHint() measures
    // with this stored font and paintAt() draws with it, so the reserved width fits the text.
    setFont(textFont());
    setCursor(Qt::PointingHandCursor);
    setEnabled(active);
    setToolTip(active ? L("Change") : QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty callback is allowed and makes the click do nothing; calling an empty
        // std::function would throw.
        if (m_action)
            m_action();
    });
}

QFont Chip::textFont() const
{
    // Times in the desktop's own fixed-width font, so that their digits line up whatever fonts
    // the system has.
    QFont f = m_style == Style::time ? FixedFont::over(QAbstractButton::font()) : QAbstractButton::font();
    f.setPixelSize(12);
    f.setWeight(m_style == Style::time ? QFont::DemiBold : QFont::Normal);
    return f;
}

QColor Chip::textColor() const
{
    switch (m_style) {
    case Style::time:
        return Brand::coralInk(palette());
    case Style::note:
        return QColor(0x17, 0x6A, 0x59);
    case Style::plain:
        // An inactive chip shows a value that cannot be changed here, not a disabled one: no dimming.
        return faded(palette().color(QPalette::Active, QPalette::WindowText), 0.85);
    case Style::empty:
        break;
    }
    return Brand::slate();
}

QColor Chip::fillColor() const
{
    switch (m_style) {
    case Style::time:
        return Brand::coralSoft(palette());
    case Style::note:
        return faded(Brand::mint(), 0.18);
    case Style::plain:
        return Brand::surfaceSubtle(palette());
    case Style::empty:
        break;
    }
    return Qt::transparent;
}

QSize Chip::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    int height = metrics.height();
    if (m_symbol) {
        width += kSymbol + kGap;
        height = std::max(height, kSymbol);
    }
    if (m_dot) {
        width += kDot + kGap;
        height = std::max(height, kDot);
    }
    // With a dot and a symbol, a text 40 wide and 15 high gives 40 + 15 + 13 + 18 = 86 by 15 + 6 =
    // 21.
    return { width + 2 * kPadX, height + 2 * kPadY };
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintAt(p, rect());
}

void Chip::paintAt(QPainter &p, const QRect &area) const
{
    // The painter may belong to a caller that goes on drawing, so its pen, font and translation
    // are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.topLeft());
    // Half a pixel inwards puts the one pixel wide border on pixel centres; on the edge itself,
    // half of it would fall outside the area.
    const QRectF box = QRectF(QPointF(), area.size()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, fillColor());
    if (dashedBorder()) {
        QPen pen(faded(Brand::slate(), 0.5), 1);
        pen.setDashPattern({ 3, 2 });
        p.setPen(pen);
        p.drawPath(shape);
    }

    qreal x = kPadX;
    const qreal middle = area.height() / 2.0;
    if (m_dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(*m_dot);
        p.drawEllipse(QRectF(x, middle - kDot / 2.0, kDot, kDot));
        x += kDot + kGap;
    }
    if (m_symbol) {
        // The pixel ratio comes from the painter's device, not from this widget, because the two
        // differ when the chip is drawn into something else.
        const QPixmap symbol
            = SymbolIcons::pixmap(*m_symbol, kSymbol, m_symbolColor, p.device()->devicePixelRatioF());
        p.drawPixmap(QPointF(x, middle - kSymbol / 2.0), symbol);
        x += kSymbol + kGap;
    }
    p.setPen(textColor());
    p.setFont(font());
    p.drawText(QRectF(x, 0, area.width() - x, area.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    p.restore();
}

} // namespace mirvo
