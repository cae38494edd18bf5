/*
 * Draws a tile for one cleanup decision, with a symbol, a label and a key letter stacked from top
 * to bottom. The decision is set at construction and supplies the text, object name, shortcut and
 * colours. sizeHint() and paintEvent() add up the same constants and font heights, so a change to
 * the stack must be made in both.
 */
#include "ui/tasks/cleanup/CleanupDecisionButton.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {
constexpr int kSymbol = 16;
constexpr int kLabelPixels = 12;
constexpr int kKeyPixels = 10;
constexpr int kGap = 3;
constexpr int kPadY = 8;

QFont labelFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(kLabelPixels);
    f.setWeight(QFont::Medium);
    return f;
}

QFont keyFont()
{
    return FixedFont::pixels(kKeyPixels);
}
} // namespace

CleanupDecisionButton::CleanupDecisionButton(CleanupDecision decision, QWidget *parent)
    : QAbstractButton(parent)
    , m_decision(decision)
{
    // Must come before setShortcut(), since QAbstractButton::setText() replaces the shortcut with
    // the text's mnemonic, or clears it when there is none.
    setText(L(decision.labelKey()));
    setObjectName(decision.rawValue());
    // The letters are the same in every language, so a hand that learnt them keeps them.
    setShortcut(QKeySequence(QString(decision.key())));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    // The width stretches with the layout, while the height stays at what sizeHint() gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString CleanupDecisionButton::symbol(CleanupDecision decision)
{
    switch (decision) {
    case CleanupDecision::keep:
        return QStringLiteral("arrow.uturn.forward");
    case CleanupDecision::cancelled:
        return QStringLiteral("xmark.circle");
    case CleanupDecision::done:
        return QStringLiteral("checkmark.circle.fill");
    case CleanupDecision::deleted:
        return QStringLiteral("trash");
    }
    return {};
}

QColor CleanupDecisionButton::symbolColor(CleanupDecision decision, const QPalette &palette)
{
    switch (decision) {
    case CleanupDecision::done:
        return Brand::mint();
    case CleanupDecision::deleted:
        return Brand::coralInk(palette);
    default:
        // Keep and cancelled share this neutral colour.
        return Brand::slate();
    }
}

QColor CleanupDecisionButton::tileColor() const
{
    if (m_decision != CleanupDecision::done)
        return Brand::surfaceSubtle(palette());
    // The tile is a faint tint, so the symbol in full mint still stands out on it.
    QColor mint = Brand::mint();
    mint.setAlphaF(0.18f);
    return mint;
}

QSize CleanupDecisionButton::sizeHint() const
{
    const QFontMetrics label(labelFont(font()));
    const QFontMetrics key(keyFont());
    // The 16 leaves 8 pixels on either side of the label. With a label height of 15 and a key
    // height of 12, the height is 8 + 16 + 3 + 15 + 3 + 12 + 8 = 65.
    return { label.horizontalAdvance(text()) + 16,
        kPadY + kSymbol + kGap + label.height() + kGap + key.height() + kPadY };
}

void CleanupDecisionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(tile, tileColor());
    // The pressed look is a second layer over the tile, so it works with either tile colour.
    if (isDown())
        p.fillPath(tile, Brand::hairline(palette()));

    const QFont label = labelFont(font());
    const QFont key = keyFont();
    const int labelHeight = QFontMetrics(label).height();
    const int keyHeight = QFontMetrics(key).height();
    // Centres the stack without its padding. In a tile 65 high, a stack of 49 starts at (65 - 49)
    // / 2 = 8, which is kPadY; a taller tile shares the extra room between top and bottom.
    int y = (height() - (kSymbol + kGap + labelHeight + kGap + keyHeight)) / 2;
    // The pixel ratio is passed along so that the symbol stays sharp on high-density screens.
    p.drawPixmap(QPointF((width() - kSymbol) / 2.0, y),
        SymbolIcons::pixmap(
            symbol(m_decision), kSymbol, symbolColor(m_decision, palette()), devicePixelRatioF()));
    y += kSymbol + kGap;
    p.setFont(label);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, y, width(), labelHeight), Qt::AlignCenter, text());
    y += labelHeight + kGap;
    p.setFont(key);
    p.setPen(Brand::slate());
    // Upper case is for display only; the shortcut matches the letter without regard to case.
    p.drawText(QRect(0, y, width(), keyHeight), Qt::AlignCenter, QString(m_decision.key()).toUpper());
}

} // namespace mirvo
