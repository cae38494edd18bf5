/*
 * Measures and paints a group header directly on a view, placing symbol, title and count from left
 * to right with a running x. The height and the painting are worked out separately from the same
 * fonts, so a change to a font or a padding has to be made in both height() and paint(). The rect
 * given to paint() should be as high as height() says. The group's id, not its title, decides on
 * the overdue colours.
 */
#include "ui/tasks/lists/TaskGroupHeader.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/Tones.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kSpacing = 6;
constexpr int kTopPadding = 2;

// Needs a base font sized in points, since pointSizeF() is -1 for one sized in pixels. A 12 point
// base gives 9 points.
QFont countFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.75);
    return f;
}

} // namespace

TaskGroupHeader::TaskGroupHeader(
    const QString &id, const QString &title, const QString &symbol, qsizetype count)
    : m_id(id)
    , m_title(title)
    , m_symbol(symbol)
    , m_count(count)
{ }

QFont TaskGroupHeader::captionFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.85);
    return f;
}

bool TaskGroupHeader::overdue() const
{
    return m_id == QLatin1String("overdue");
}

QColor TaskGroupHeader::symbolColor(const QWidget &view) const
{
    return overdue() ? Brand::coral() : Tones::secondary(view.palette());
}

QColor TaskGroupHeader::titleColor(const QWidget &view) const
{
    return overdue() ? Brand::coralInk(view.palette()) : Brand::slate();
}

int TaskGroupHeader::height(const QWidget &view)
{
    const int symbol = QFontMetrics(captionFont(view.font())).height();
    const int title = QFontMetrics(GroupTitle::font(view.font())).height();
    // The extra 2 pixels are the capsule's room above and below the digits, the same 2 that
    // paint() adds.
    const int count = QFontMetrics(countFont(view.font())).height() + 2;
    return kTopPadding + std::max({ symbol, title, count });
}

void TaskGroupHeader::paint(QPainter &painter, const QRect &rect, const QWidget &view) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The top padding comes off first, so that everything is centred in the height that is left.
    const QRect line = rect.adjusted(0, kTopPadding, 0, 0);
    const int centre = line.center().y();
    int x = line.left();

    // The symbol is a square whose side is the caption font's line height, the figure height()
    // reckons with.
    const int iconSize = QFontMetrics(captionFont(view.font())).height();
    const QPixmap icon = SymbolIcons::pixmap(m_symbol, iconSize, symbolColor(view), view.devicePixelRatioF());
    painter.drawPixmap(QRect(x, centre - iconSize / 2, iconSize, iconSize), icon);
    x += iconSize + kSpacing;

    const QFont titleFont = GroupTitle::font(view.font());
    const QString title = m_title.toUpper();
    const QFontMetrics titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(titleColor(view));
    const int titleWidth = titleMetrics.horizontalAdvance(title);
    painter.drawText(
        QRect(x, line.top(), titleWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    x += titleWidth + kSpacing;

    const QFont font = countFont(view.font());
    const QFontMetrics metrics(font);
    const QString count = L("%lld", m_count);
    // With digits 14 high the capsule is 16 high and starts 8 above the centre line; the 10 added
    // to its width leaves 5 on either side of the number.
    const QRect capsule(
        x, centre - (metrics.height() + 2) / 2, metrics.horizontalAdvance(count) + 10, metrics.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Brand::surfaceSubtle(view.palette()));
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(capsule, capsule.height() / 2.0, capsule.height() / 2.0);
    painter.setFont(font);
    painter.setPen(Tones::secondary(view.palette()));
    painter.drawText(capsule, Qt::AlignCenter, count);
    painter.restore();
}

} // namespace mirvo
