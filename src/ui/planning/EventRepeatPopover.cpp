/*
 * Lets the user choose a repetition and an optional last day for one event. The controls write
 * into drafts in the shared fields, and updateShown() hides the rows that do not apply to them.
 * Apply turns the drafts into one edit, saves it, takes over the returned event and asks to close;
 * Cancel only asks to close. A rule the picker cannot express gets a text in place of the picker,
 * and only its end can be changed.
 */
#include "ui/planning/EventRepeatPopover.h"

#include "core/appstate/BlockEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/calendar/RecurrenceEdit.h"
#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QLabel *smallSlate(const QString &text, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    label->setWordWrap(true);
    return label;
}

} // namespace

EventRepeatPopover::EventRepeatPopover(
    BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_edits(edits)
    , m_event(event)
    , m_fields(fields)
{
    // Comes first: the choice between text and picker depends on m_custom, and both rows take
    // their starting values from the drafts.
    fillDrafts();
    setFixedWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    if (m_custom) {
        m_customText = smallSlate(
            L("Custom rule from the Calendar app — change the pattern there, the end here."), this);
        m_customText->setFixedWidth(260);
        column->addWidget(m_customText);
    } else {
        column->addWidget(pickerRow());
    }
    column->addWidget(endRows());
    if (m_event.hasRecurrenceRules()) {
        m_note = smallSlate(L("Repeat and end apply to all future occurrences."), this);
        column->addWidget(m_note);
    }
    m_buttons = new ApplyCancelRow(
        [this] {
            applyRepeat();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    column->addWidget(m_buttons);
    // Comes last, because it touches the end rows, which must exist by then.
    updateShown();
}

// There are three cases. No rule gives no repetition, a simple rule gives its picker value, and
// any other rule sets m_custom while the draft repetition stays at None.
void EventRepeatPopover::fillDrafts()
{
    const auto &rule = m_event.recurrence;
    const std::optional<BlockRepeat> simple = rule ? BlockRepeat::from(*rule) : std::nullopt;
    m_custom = rule && !simple;
    m_fields.draftRepeat = simple.value_or(BlockRepeat::None);
    // An end after a number of occurrences has no last day to show.
    const std::optional<QDateTime> end = rule ? rule->until : std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime later = now.addMonths(3);
    // Without a stored end the draft still gets a day, so the date field has something sensible to
    // show once the box is ticked. Three months after 30 November is the last day of February, as
    // Qt shortens the day to fit the month; should the result be invalid, today is used.
    m_fields.draftUntil = end ? *end : later.isValid() ? later : now;
    m_fields.useUntil = end.has_value();
}

QWidget *EventRepeatPopover::pickerRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PlainText::label(L("Repeat"), row));
    m_picker = new QComboBox(row);
    // The German words stay in every interface language.
    const QList<BlockRepeat> choices = BlockRepeat::allCases();
    for (const BlockRepeat &choice : choices)
        m_picker->addItem(choice.label());
    // Set before the signal is connected. The slot calls updateShown(), and the end rows it needs
    // are built only after this row.
    m_picker->setCurrentIndex(int(choices.indexOf(m_fields.draftRepeat)));
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this, choices](int index) {
        // A combo box reports -1 when nothing is selected, which must not be used as an index.
        if (index < 0 || index >= choices.size())
            return;
        m_fields.draftRepeat = choices[index];
        updateShown();
    });
    layout->addWidget(m_picker, 1);
    return row;
}

QWidget *EventRepeatPopover::endRows()
{
    m_endRows = new QWidget(this);
    auto *rows = new QVBoxLayout(m_endRows);
    rows->setContentsMargins(0, 0, 0, 0);
    m_endsOn = new QCheckBox(L("Ends on"), m_endRows);
    // Also set before connecting, since the last-day row that the slot shows or hides does not
    // exist yet.
    m_endsOn->setChecked(m_fields.useUntil);
    connect(m_endsOn, &QCheckBox::toggled, this, [this](bool on) {
        m_fields.useUntil = on;
        updateShown();
    });
    rows->addWidget(m_endsOn);

    m_lastDayRow = new QWidget(m_endRows);
    auto *row = new QHBoxLayout(m_lastDayRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(PlainText::label(L("Last day"), m_lastDayRow));
    const DayCalendar calendar = DayCalendar::current();
    m_lastDay = new QDateEdit(calendar.dayOf(m_fields.draftUntil), m_lastDayRow);
    m_lastDay->setCalendarPopup(true);
    // The locale's short date, with the year in full: a two-digit year would read as the 1900s
    // when typed.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". A format with four letters is left alone, because the
    // replacement would double them to eight.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    m_lastDay->setDisplayFormat(format);
    connect(m_lastDay, &QDateEdit::dateChanged, this, [this](QDate day) {
        const QDateTime midnight = DayCalendar::current().midnight(day);
        // A day without a valid midnight leaves the previous draft in place.
        if (midnight.isValid())
            m_fields.draftUntil = midnight;
    });
    row->addWidget(m_lastDay, 1);
    rows->addWidget(m_lastDayRow);
    return m_endRows;
}

void EventRepeatPopover::updateShown()
{
    // A custom rule has None as its draft repetition, so it is tested separately; otherwise its
    // end could not be edited. The last-day row lies inside these rows and disappears with them,
    // whatever the checkbox says.
    m_endRows->setVisible(m_custom || m_fields.draftRepeat != BlockRepeat::None);
    m_lastDayRow->setVisible(m_fields.useUntil);
}

// Saves the fields' current start and end along with the repetition, so this popover does not move
// the event.
void EventRepeatPopover::applyRepeat()
{
    RecurrenceEdit edit;
    // For a custom rule the repetition stays unset, so that the None in the draft is not sent as a
    // choice. The end is likewise set only when the box is ticked.
    if (!m_custom)
        edit.repeat = m_fields.draftRepeat;
    if (m_fields.useUntil)
        edit.until = DayCalendar::current().dayOf(m_fields.draftUntil);
    // The next edit in this preview starts from what was saved: a split series is a new one.
    if (auto saved = m_edits.updateEventDetails(m_event, m_fields.titleForChange(m_event), m_fields.start,
            m_fields.end, std::nullopt, platform::CalendarSpan::FutureEvents, edit))
        m_event = std::move(*saved);
    emit fieldsChanged();
}

} // namespace mirvo
