/*
 * Flattens the due-date groups and the done tasks into one list of items that the canvas addresses
 * by index. rebuild() copies the evaluation and writes one entry per header and per row; the other
 * methods look their index up there, so an index holds only until the next rebuild(). The Done
 * section has no group behind it: its number is the count of groups, and the methods tell it apart
 * by that. Measuring and painting a header use the same fonts and margins, which must change
 * together.
 */
#include "ui/tasks/overview/OverviewListItems.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/Tones.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace mirvo {

namespace {

// The margins of a header in pixels: headerHeight() adds kTop and kBottom, and paintHeader() takes
// them off its rectangle again.
constexpr int kSide = 10;
constexpr int kTop = 12;
constexpr int kBottom = 4;
constexpr int kSpacing = 6;

QFont countFont(const QFont &base)
{
    QFont f = FixedFont::over(base);
    f.setPointSizeF(10);
    return f;
}

// The side of the square chevron is the line height of a 9-point semibold font, so it follows the
// font and is no fixed pixel count.
int chevronSize(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(9);
    f.setWeight(QFont::DemiBold);
    return QFontMetrics(f).height();
}

} // namespace

OverviewListItems::OverviewListItems(std::function<void()> toggleDone)
    : m_toggleDone(std::move(toggleDone))
{ }

// Groups of 2 and 1 tasks with 3 done tasks shown give {0,-1} {0,0} {0,1} {1,-1} {1,0} {2,-1}
// {2,0} {2,1} {2,2}, nine items; with the done tasks closed the list ends at {2,-1}, six items.
void OverviewListItems::rebuild(const TaskOverviewModel::Evaluation &evaluation, bool showDone)
{
    m_groups = evaluation.groups;
    m_done = evaluation.doneTasks;
    m_showDone = showDone;
    m_items.clear();
    // The 1 is for the Done header. It is counted even when no task is done, as this only reserves
    // room.
    qsizetype total = m_groups.size() + 1 + (showDone ? m_done.size() : 0);
    for (const auto &g : m_groups)
        total += g.tasks.size();
    m_items.reserve(total);
    for (int s = 0; s < m_groups.size(); ++s) {
        m_items << Item { s, -1 };
        for (int r = 0; r < m_groups.at(s).tasks.size(); ++r)
            m_items << Item { s, r };
    }
    // Without done tasks there is no Done header either, so nothing to click open.
    if (m_done.isEmpty())
        return;
    m_items << Item { doneSection(), -1 };
    if (showDone)
        for (int r = 0; r < m_done.size(); ++r)
            m_items << Item { doneSection(), r };
}

// For rows only: a header's row is -1, which is out of range in both lists.
VaultTask OverviewListItems::taskAt(qsizetype item) const
{
    const Item it = m_items.at(item);
    return it.section == doneSection() ? m_done.at(it.row) : m_groups.at(it.section).tasks.at(it.row);
}

bool OverviewListItems::headerClickable(qsizetype item) const
{
    return m_items.at(item).section == doneSection();
}

void OverviewListItems::clickHeader(qsizetype item)
{
    // The click changes nothing here; the callback's owner flips its flag and calls rebuild().
    // Calling an empty std::function would throw, hence the test.
    if (headerClickable(item) && m_toggleDone)
        m_toggleDone();
}

QColor OverviewListItems::groupColor(TaskOverviewModel::GroupId id, const QPalette &palette)
{
    switch (id) {
    case TaskOverviewModel::GroupId::overdue:
        return Brand::coralInk(palette);
    case TaskOverviewModel::GroupId::today:
        return palette.color(QPalette::WindowText);
    default:
        return Brand::slate();
    }
}

// The chevron counts for every header, though only Done draws one, so all headers are equally
// high.
int OverviewListItems::headerHeight(qsizetype, const QWidget &view) const
{
    const int title = QFontMetrics(GroupTitle::font(view.font())).height();
    const int count = QFontMetrics(countFont(view.font())).height();
    return kTop + std::max({ title, count, chevronSize(view.font()) }) + kBottom;
}

void OverviewListItems::paintHeader(
    qsizetype item, QPainter &painter, const QRect &rect, const QWidget &view) const
{
    const Item it = m_items.at(item);
    const bool done = it.section == doneSection();
    // From here x moves right past each part drawn. In a header starting at 0, a 12-pixel chevron
    // sits at 10 and the Done title at 10 + 12 + 6 = 28; a group's title starts at 10.
    const QRect line = rect.adjusted(kSide, kTop, -kSide, -kBottom);
    int x = line.left();
    if (done) {
        const int size = chevronSize(view.font());
        const QString symbol = m_showDone ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
        painter.drawPixmap(QRect(x, line.center().y() - size / 2, size, size),
            SymbolIcons::pixmap(symbol, size, Brand::slate(), view.devicePixelRatioF()));
        x += size + kSpacing;
    }
    // The Done section lies one past the last group, so each m_groups.at() here must stay behind
    // the test on done.
    const QString text = done ? L("Done") : m_groups.at(it.section).title;
    const QColor color = done ? Brand::slate() : groupColor(m_groups.at(it.section).id, view.palette());
    const QFont titleFont = GroupTitle::font(view.font());
    // Measured in capitals because that is what is drawn; the count is placed right after this
    // width.
    const QString upper = text.toUpper();
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(upper);
    painter.setFont(titleFont);
    painter.setPen(color);
    painter.drawText(
        QRect(x, line.top(), titleWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, upper);
    x += titleWidth + kSpacing;

    const qsizetype count = done ? m_done.size() : m_groups.at(it.section).tasks.size();
    painter.setFont(countFont(view.font()));
    painter.setPen(Tones::tertiary(view.palette()));
    // In a very narrow view the title may reach past the right edge; the width then stays at 0 and
    // does not turn negative.
    painter.drawText(QRect(x, line.top(), std::max(0, line.right() - x), line.height()),
        Qt::AlignLeft | Qt::AlignVCenter, L("%lld", count));
}

} // namespace mirvo
