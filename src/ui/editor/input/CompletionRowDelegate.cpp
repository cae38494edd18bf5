/*
 * Paints a completion row from left to right: highlight, symbol, title, hint. A running x marks
 * where the next part begins, and the title is measured first so that the hint gets only the width
 * left over. All text and symbol colours are derived from one ink colour, which changes with the
 * highlight, so the dimmed parts stay readable on both backgrounds.
 */
#include "ui/editor/input/CompletionRowDelegate.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/FixedFont.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

constexpr int kIconSize = 16;
constexpr int kIconLeft = 10;
constexpr int kLabelGap = 8;
constexpr int kHintGap = 10;
constexpr int kRightInset = 10;

// Multiplies the alpha the colour already has, so a translucent palette colour gets fainter still
// instead of being set to a fixed value.
QColor faded(QColor c, double alpha)
{
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

QFont labelFont(bool selectable)
{
    if (!selectable) {
        return FixedFont::pixels(11);
    }
    QFont f;
    f.setPixelSize(13);
    return f;
}

QFont hintFont()
{
    return FixedFont::pixels(11);
}

} // namespace

QSize CompletionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return { option.rect.width(), kRowHeight };
}

void CompletionRowDelegate::paint(
    QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selectable = index.data(SelectableRole).toBool();
    const QPalette &pal = option.palette;
    const QRect r = option.rect;
    p->save();
    // A row that cannot be chosen gets no highlight even if the view reports it as selected.
    const bool highlighted = selectable && (option.state & QStyle::State_Selected);
    if (highlighted) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(pal.color(QPalette::Highlight));
        p->drawRoundedRect(QRectF(r).adjusted(2, 1, -2, -1), 5, 5);
    }
    const QColor ink = highlighted ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    const QColor secondary = faded(ink, 0.6);
    const QColor tertiary = faded(ink, highlighted ? 0.7 : 0.4);

    int x = r.left() + kIconLeft;
    const QString symbol = index.data(SymbolRole).toString();
    if (!symbol.isEmpty() && SymbolIcons::isKnown(symbol)) {
        const QPixmap icon = SymbolIcons::pixmap(symbol, kIconSize, selectable ? ink : tertiary,
            p->device() ? p->device()->devicePixelRatioF() : 1.0);
        p->drawPixmap(QRect(x, r.top() + (r.height() - kIconSize) / 2, kIconSize, kIconSize), icon);
    }
    // Moves on also when no symbol was drawn, so that the titles line up: they begin 10 + 16 + 8 =
    // 34 pixels from the row's left edge.
    x += kIconSize + kLabelGap;
    // QRect::right() is the last pixel inside, hence the + 1. A row 336 wide starting at 0 gives
    // 326, which leaves 292 pixels for the title.
    const int right = r.right() + 1 - kRightInset;

    // The title keeps its room; the hint takes what is left beside it.
    const QFont label = labelFont(selectable);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QFontMetrics lm(label);
    const int room = std::max(0, right - x);
    // Advances are fractional: a title is shortened only when it really does not fit.
    const int titleWidth = std::min(int(std::ceil(QFontMetricsF(label).horizontalAdvance(title))) + 1, room);
    p->setFont(label);
    p->setPen(selectable ? ink : secondary);
    // With 292 pixels of room, an advance of 120.4 becomes a width of 122 and the title is drawn
    // as it is. One that reaches the room goes through elidedText, which shortens it only if it is
    // too wide.
    p->drawText(QRect(x, r.top(), titleWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleWidth < room ? title : lm.elidedText(title, Qt::ElideRight, room));

    const QString hint = index.data(HintRole).toString();
    const int hintLeft = x + titleWidth + kHintGap;
    // A title that fills the room puts hintLeft beyond the right end, and the hint is dropped. A
    // title 122 wide puts it at 34 + 122 + 10 = 166, leaving 160 pixels.
    if (!hint.isEmpty() && right > hintLeft) {
        const QFont hf = hintFont();
        const QFontMetrics hm(hf);
        p->setFont(hf);
        p->setPen(tertiary);
        p->drawText(QRect(hintLeft, r.top(), right - hintLeft, r.height()), Qt::AlignRight | Qt::AlignVCenter,
            hm.elidedText(hint, Qt::ElideRight, right - hintLeft));
    }
    p->restore();
}

} // namespace mirvo
