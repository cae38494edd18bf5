/*
 * Draws a symbol and a text side by side in one colour and runs a stored callback on a click.
 * sizeHint() and paintEvent() add up the same paddings, symbol size and gap, so they must change
 * together.
 */
#include "ui/kit/QuietButton.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QPainter>

namespace mirvo {

namespace {
constexpr int kPadX = 6;
constexpr int kPadY = 4;
constexpr int kGap = 4;
// Serves as the text's pixel size and as the symbol's size, so changing it scales both.
constexpr int kFontPixels = 12;
} // namespace

QuietButton::QuietButton(
    const QString &text, const QString &symbol, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_color(Brand::slate())
    , m_action(std::move(action))
{
    setText(text);
    QFont f = font();
    f.setPixelSize(kFontPixels);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void QuietButton::setColor(const QColor &color)
{
    m_color = color;
    // A colour leaves the size hint as it is, so a repaint is enough.
    update();
}

QSize QuietButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A text 50 wide and 15 high gives 6 + 12 + 4 + 50 + 6 = 78 by 4 + 15 + 4 = 23.
    return { kPadX + kFontPixels + kGap + metrics.horizontalAdvance(text()) + kPadX,
        kPadY + std::max(metrics.height(), kFontPixels) + kPadY };
}

void QuietButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal middle = height() / 2.0;
    p.drawPixmap(QPointF(kPadX, middle - kFontPixels / 2.0),
        SymbolIcons::pixmap(m_symbol, kFontPixels, m_color, devicePixelRatioF()));
    p.setPen(m_color);
    p.setFont(font());
    const qreal x = kPadX + kFontPixels + kGap;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace mirvo
