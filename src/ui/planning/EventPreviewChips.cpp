/*
 * Turns the event, its linked task and the shared fields into a wrapped row of chips, and opens
 * the matching editor below a chip when it is clicked. redraw() decides which chips exist; the
 * open methods fill drafts where needed, build the editor and hand it to present(), which keeps
 * one popover at a time. Editors write straight into the event and fields held by reference, then
 * fieldsChanged() is passed on. That signal does not redraw the row by itself: its listener has to
 * call redraw().
 */
#include "ui/planning/EventPreviewChips.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Popover.h"
#include "ui/kit/Wrap.h"
#include "ui/planning/EventDatePopover.h"
#include "ui/planning/EventLocationPopover.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/EventPreviewText.h"
#include "ui/planning/EventRepeatPopover.h"
#include "ui/planning/EventTimePopover.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"
#include "ui/tasks/PriorityList.h"
#include "ui/tasks/PriorityLook.h"

namespace mirvo {

namespace {

constexpr int kSpacing = 6;
constexpr int kTimeWidth = 360;
constexpr int kRepeatWidth = 300;

// Connects the content's own fieldsChanged(), whichever popover it is.
template<typename Content> Content *passOn(Content *content, EventPreviewChips *chips)
{
    // Signal to signal: the row repeats the content's news under its own name, and the connection
    // ends with whichever of the two is destroyed first.
    QObject::connect(content, &Content::fieldsChanged, chips, &EventPreviewChips::fieldsChanged);
    return content;
}

} // namespace

EventPreviewChips::EventPreviewChips(ConfigPort &config, BlockEdits &edits, TaskLineEdits &taskEdits,
    platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_edits(edits)
    , m_taskEdits(taskEdits)
    , m_event(event)
    , m_fields(fields)
    , m_wrap(new Wrap(kSpacing, this))
{
    redraw();
}

EventPreviewChips::~EventPreviewChips()
{
    // Its content edits the event and the fields, which the preview drops after this row.
    delete m_popover.data();
}

// Null when the row has no chip of that kind now, for example priority on an event without a task.
Chip *EventPreviewChips::chip(Kind kind) const
{
    const qsizetype at = m_kinds.indexOf(kind);
    return at < 0 ? nullptr : m_chips[at];
}

// The two lists run in parallel: chip() finds a kind's index in one and reads the other at it, so
// both must grow and be cleared together.
void EventPreviewChips::add(Kind kind, Chip *chip)
{
    m_wrap->addWidget(chip);
    m_chips << chip;
    m_kinds << kind;
}

void EventPreviewChips::redraw()
{
    // A chip may be the one whose click led here: it goes once the click is done.
    for (Chip *old : std::as_const(m_chips)) {
        m_wrap->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Emptied at once, although the old chips live on until the event loop deletes them, so that
    // chip() finds only the new ones.
    m_chips.clear();
    m_kinds.clear();

    BlockEdits &edits = m_edits;
    const std::optional<VaultTask> task = edits.taskForEvent(m_event);
    const bool editable = edits.isEditable(m_event);
    const QColor slate = Brand::slate();
    const auto none = std::nullopt;

    add(Kind::day,
        new Chip(
            EventPreviewText::dayLabel(m_fields.start), Chip::Style::time, none, none, slate, editable,
            [this] { openDate(); }, this));
    add(Kind::time,
        new Chip(
            EventPreviewText::timeRange(m_fields.start, m_fields.end), Chip::Style::time, none, none, slate,
            editable, [this] { openTime(); }, this));
    // A block colour that does not parse falls back to slate.
    const QColor blockColor = HexColor::parse(m_config.blockColor(m_event, std::nullopt)).value_or(slate);
    add(Kind::calendar,
        new Chip(calendarTitle(), Chip::Style::plain, blockColor, none, slate, false, {}, this));
    // An editable event without a location gets a prompt to add one; a read-only event without a
    // location gets no chip.
    if (editable) {
        const bool empty = m_fields.location.isEmpty();
        add(Kind::location,
            new Chip(
                empty ? L("+ Location") : m_fields.location, empty ? Chip::Style::empty : Chip::Style::plain,
                none, none, slate, true, [this] { openLocation(); }, this));
    } else if (!m_fields.location.isEmpty()) {
        add(Kind::location,
            new Chip(m_fields.location, Chip::Style::plain, none, none, slate, false, {}, this));
    }
    // Priority and repeat exclude each other. The priority chip stays clickable even on a
    // read-only event, because it changes the task and not the event. Without a task, a read-only
    // event shows its repetition only if it has one, and the chip does not open.
    if (task) {
        const PriorityLook look = PriorityLook::of(task->priority);
        add(Kind::priority,
            new Chip(
                look.text, look.style, none, look.symbol, look.symbolColor, true, [this] { openPriority(); },
                this));
    } else if (editable || m_event.hasRecurrenceRules()) {
        add(Kind::repeat,
            new Chip(
                EventPreviewText::repeatChipText(m_event),
                m_event.hasRecurrenceRules() ? Chip::Style::plain : Chip::Style::empty, none, none, slate,
                editable, [this] { openRepeat(); }, this));
    }
    if (!task && edits.hasNote(m_event))
        add(Kind::note, new Chip(L("Note linked"), Chip::Style::note, none, none, slate, false, {}, this));
    // Other chips may wrap onto a different number of lines, so the parent layout has to ask for
    // the size again.
    updateGeometry();
}

QString EventPreviewChips::calendarTitle() const
{
    if (CalendarService *service = m_config.calendarService()) {
        if (const auto calendar = service->store().calendar(m_event.calendarIdentifier))
            return calendar->title;
    }
    // Without a calendar from the store, the last part of the identifier serves as the title:
    // "a/b/work" gives "work", and one without a slash is shown whole.
    return m_event.calendarIdentifier.section(u'/', -1);
}

void EventPreviewChips::openDate()
{
    // Asked again at the click, since the answer may have changed after the chip was built.
    if (!m_edits.isEditable(m_event))
        return;
    m_fields.draftDay = m_fields.start;
    present(Kind::day, passOn(new EventDatePopover(m_edits, m_event, m_fields), this),
        QMargins(16, 16, 16, 16), 0);
}

void EventPreviewChips::openTime()
{
    if (!m_edits.isEditable(m_event))
        return;
    // Drafts start from the shown values, so nothing left from an earlier popover carries over. A
    // two-minute event opens with a draft of 5 minutes.
    m_fields.draftStart = m_fields.start;
    m_fields.draftDuration = m_fields.durationMinutes();
    present(Kind::time, passOn(new EventTimePopover(m_edits, m_event, m_fields), this),
        QMargins(12, 12, 12, 12), kTimeWidth);
}

void EventPreviewChips::openLocation()
{
    m_fields.draftLocation = m_fields.location;
    present(Kind::location, passOn(new EventLocationPopover(m_edits, m_event, m_fields), this),
        QMargins(12, 12, 12, 12), 0);
}

void EventPreviewChips::openPriority()
{
    // Looked up afresh, as the task may be gone since the chips were drawn. The list's callback
    // keeps its own copy of the task, and no fieldsChanged() is wired up here.
    const std::optional<VaultTask> task = m_edits.taskForEvent(m_event);
    if (!task)
        return;
    present(Kind::priority,
        new PriorityList(task->priority,
            [edits = &m_taskEdits, task = *task](
                TaskPriority priority) { edits->setTaskPriority(task, priority); }),
        QMargins(), 0);
}

void EventPreviewChips::openRepeat()
{
    // The repeat popover fills its own drafts from the event when it is made.
    present(Kind::repeat, passOn(new EventRepeatPopover(m_edits, m_event, m_fields), this),
        QMargins(12, 12, 12, 12), kRepeatWidth);
}

// The former popover goes before the new one is made. If the row has no chip of that kind, the new
// one opens at the row's bottom left corner, in screen coordinates.
void EventPreviewChips::present(Kind kind, QWidget *content, const QMargins &padding, int width)
{
    delete m_popover.data();
    m_popover = new Popover(content, padding, width, this);
    if (Chip *anchor = chip(kind))
        m_popover->showBelow(anchor);
    else
        m_popover->showAt(mapToGlobal(QPoint(0, height())));
}

} // namespace mirvo
