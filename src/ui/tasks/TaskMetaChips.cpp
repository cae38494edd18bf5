#include "ui/tasks/TaskMetaChips.h"

#include "core/calendar/DayCalendar.h"

#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/kit/Wrap.h"
#include "ui/style/Brand.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/PriorityLook.h"
#include "ui/tasks/TaskDatePopover.h"
#include "ui/tasks/TaskMetaDraft.h"
#include "ui/tasks/TaskMetaTimePopover.h"

namespace mirvo {

namespace {

constexpr int kSpacing = 6;

} // namespace

TaskMetaChips::TaskMetaChips(TaskMetaDraft &draft, std::function<QDateTime()> now, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_now(std::move(now))
    , m_wrap(new Wrap(kSpacing, this))
{
    m_wrap->setContentsMargins(0, 0, 0, 0);
    redraw();
}

TaskMetaChips::~TaskMetaChips()
{
    // Its content edits the draft, which the editor drops with this row.
    delete m_popover.data();
}

Chip *TaskMetaChips::chip(Kind kind) const
{
    return m_chips.value(int(kind));
}

Popover *TaskMetaChips::popover() const
{
    return m_popover.data();
}

void TaskMetaChips::redraw()
{
    // A chip may be the one whose click led here: it goes once the click is done.
    for (Chip *old : std::as_const(m_chips)) {
        m_wrap->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_chips.clear();

    const TaskMeta &meta = m_draft.meta();
    const bool dated = meta.date.has_value();
    const QColor slate = Brand::slate();
    const auto none = std::nullopt;
    m_chips << new Chip(
        m_draft.dateLabel(m_now().date()), dated ? Chip::Style::time : Chip::Style::empty, none, none, slate,
        true, [this] { openDate(); }, this);
    // Without a date there is no day to put a time on.
    m_chips << new Chip(
        m_draft.timeLabel(), dated && m_draft.withTime() ? Chip::Style::time : Chip::Style::empty, none, none,
        slate, dated, [this] { openTime(); }, this);
    const PriorityLook look = PriorityLook::of(meta.priority);
    m_chips << new Chip(
        look.text, look.style, none, look.symbol, look.symbolColor, true, [this] { openPriority(); }, this);
    for (Chip *chip : std::as_const(m_chips))
        m_wrap->addWidget(chip);
    updateGeometry();
}

void TaskMetaChips::openDate()
{
    const QDateTime now = m_now();
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime opening = m_draft.meta().date ? calendar.midnight(*m_draft.meta().date) : now;
    auto *content = new TaskDatePopover(
        opening, now, [this, calendar](const QDateTime &day) { m_draft.setDate(calendar.dayOf(day)); },
        [this] { m_draft.clearDate(); });
    connect(content, &TaskDatePopover::changed, this, &TaskMetaChips::changed);
    // No wider than this row, whose first chip it hangs from: it stays within the panel.
    present(Kind::date, content, QMargins(16, 16, 16, 16), width());
}

void TaskMetaChips::openTime()
{
    if (!m_draft.meta().date)
        return;
    auto *content = new TaskMetaTimePopover(m_draft);
    connect(content, &TaskMetaTimePopover::changed, this, &TaskMetaChips::changed);
    present(Kind::time, content, QMargins(12, 12, 12, 12), TaskMetaTimePopover::kWidth);
}

void TaskMetaChips::openPriority()
{
    auto *content = new PriorityList(m_draft.meta().priority, [chips = QPointer(this)](TaskPriority chosen) {
        if (!chips)
            return;
        chips->m_draft.setPriority(chosen);
        emit chips->changed();
    });
    present(Kind::priority, content, QMargins(), 0);
}

void TaskMetaChips::present(Kind kind, QWidget *content, const QMargins &padding, int width)
{
    delete m_popover.data();
    // A window of its own, not a child of the panel: the panel's Return and Escape would otherwise
    // answer inside the popover too, and two answers to one key are none. This row deletes it.
    m_popover = new Popover(content, padding, width, nullptr);
    m_popover->showBelow(chip(kind));
}

} // namespace mirvo
