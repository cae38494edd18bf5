/*
 * Builds a settings pane whose controls write straight into the shared working copy. The
 * constructor adds four sections from top to bottom and then fills the calendar list and the
 * target choice from the store; showing the pane fills them again. Controls take their start value
 * from the copy, and their signals carry changes back to it. Stored values that match no current
 * choice, such as the identifier of a vanished calendar, stay untouched until the user picks
 * something else.
 */
#include "ui/settings/CalendarPane.h"

#include "core/appstate/ConfigPort.h"
#include "core/calendar/CalendarLists.h"
#include "core/calendar/CalendarService.h"
#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "core/text/HexRgb.h"
#include "ui/settings/CalendarRow.h"
#include "ui/settings/ColorWell.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kListHeight = 200;
// Bounds and step of the default block length, in minutes.
constexpr qint64 kDurationMin = 15;
constexpr qint64 kDurationMax = 240;
constexpr qint64 kDurationStep = 15;

QString hexOf(const QColor &colour)
{
    return HexRgb::format(colour.redF(), colour.greenF(), colour.blueF());
}

// Auto-repeat sends clicked again and again while the button is held, so holding an arrow keeps
// stepping the duration.
QToolButton *arrow(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    button->setAccessibleName(type == Qt::UpArrow ? L("Longer") : L("Shorter"));
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    return button;
}

// Without a calendar service the list is empty, and the pane shows no rows and no target rather
// than failing.
QList<platform::CalendarInfo> storeCalendars(ConfigPort &config)
{
    CalendarService *service = config.calendarService();
    return service ? CalendarLists::all(service->store()) : QList<platform::CalendarInfo>();
}

} // namespace

// The copy and the config are kept by reference and must outlive the pane. reloadCalendars comes
// last because it fills m_listColumn and m_target, which the first two sections create.
CalendarPane::CalendarPane(SettingsWorkingCopy &copy, ConfigPort &config, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_config(config)
{
    const SettingsForm::Column column = SettingsForm::paneColumn(this);
    addIncludedSection(column.layout, column.content);
    addTargetSection(column.layout, column.content);
    addTimeBlocksSection(column.layout, column.content);
    addColorsSection(column.layout, column.content);
    column.layout->addStretch(1);
    reloadCalendars();
}

void CalendarPane::addIncludedSection(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Included calendars"), column, content);
    SettingsForm::setFooter(section, L("None checked = all calendars visible."));
    auto *scroll = new QScrollArea(section.widget);
    scroll->setObjectName(QStringLiteral("includedCalendars"));
    // The fixed height keeps the pane's length independent of the number of calendars; longer
    // lists scroll inside.
    scroll->setFixedHeight(kListHeight);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list widget follows the viewport's width. With no horizontal scroll bar, a long title is
    // cut with an ellipsis by CalendarRow instead of widening the list.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setAutoFillBackground(false);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(6, 6, 6, 6);
    m_listColumn->setSpacing(3);
    scroll->setWidget(m_list);
    section.rows->addWidget(scroll);
}

void CalendarPane::addTargetSection(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Target calendar for time blocks"), column, content);
    m_target = new QComboBox(section.widget);
    m_target->setAccessibleName(L("Target calendar for time blocks"));
    section.rows->addWidget(m_target);
    // Two guards protect the stored target. m_fillingTarget mutes the signals that clear() and
    // addItem() send during a reload, and an index of -1 means nothing is selected.
    connect(m_target, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_fillingTarget && index >= 0)
            m_copy.targetID = m_target->itemData(index).toString();
    });
}

void CalendarPane::addTimeBlocksSection(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Time blocks"), column, content);
    SettingsForm::setFooter(section,
        L("Tasks with a date and time become calendar events when saved — only from today onward.") + u'\n'
            + L("The alert is attached to the event in the calendar and also appears on iPhone — without "
                "Mirvo "
                "running. Existing own time blocks without an alert pick one up at the next sync."));

    auto *durationRow = new QWidget(section.widget);
    QHBoxLayout *durationLine = SettingsSection::line(durationRow, 8);
    m_durationLabel = PlainText::label(durationRow);
    durationLine->addWidget(m_durationLabel);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(1);
    m_durationUp = arrow(Qt::UpArrow, durationRow);
    m_durationDown = arrow(Qt::DownArrow, durationRow);
    arrows->addWidget(m_durationUp);
    arrows->addWidget(m_durationDown);
    durationLine->addLayout(arrows);
    durationLine->addStretch(1);
    section.rows->addWidget(durationRow);
    connect(m_durationUp, &QToolButton::clicked, this, [this] { stepDuration(1); });
    connect(m_durationDown, &QToolButton::clicked, this, [this] { stepDuration(-1); });
    // Sets the label's text and the arrows' enabled state for the first time; until here the label
    // is empty.
    showDuration();

    // switchRow sets the start state before the connection is made, so building the pane does not
    // send toggled back into the copy. The other switches work the same way.
    m_deleteOnDone
        = switchRow(L("Task done: delete linked event"), m_copy.deleteOnDone, section.rows, section.widget);
    connect(m_deleteOnDone, &ToggleSwitch::toggled, this, [this](bool on) { m_copy.deleteOnDone = on; });
    m_deleteOnCancelled = switchRow(
        L("Task cancelled: delete linked event"), m_copy.deleteOnCancelled, section.rows, section.widget);
    connect(m_deleteOnCancelled, &ToggleSwitch::toggled, this,
        [this](bool on) { m_copy.deleteOnCancelled = on; });
    m_autoBlock
        = switchRow(L("Automatically add scheduled tasks"), m_copy.autoBlock, section.rows, section.widget);
    connect(m_autoBlock, &ToggleSwitch::toggled, this, [this](bool on) { m_copy.autoBlock = on; });

    auto *reminderRow = new QWidget(section.widget);
    QHBoxLayout *reminderLine = SettingsSection::line(reminderRow, 8);
    auto *reminderLabel = PlainText::label(L("Reminder before time blocks"), reminderRow);
    reminderLine->addWidget(reminderLabel, 1);
    m_reminder = new QComboBox(reminderRow);
    m_reminder->setAccessibleName(reminderLabel->text());
    // The second value is the alarm as stored in blockAlarm, in minutes before the start. 0 is an
    // alarm at the start itself, so -1 has to stand for no alarm.
    const std::pair<const char *, qint64> choices[] = { { "None", -1 }, { "At start time", 0 },
        { "5 minutes", 5 }, { "15 minutes", 15 }, { "30 minutes", 30 } };
    for (const auto &[text, minutes] : choices)
        m_reminder->addItem(L(text), minutes);
    // A value from a hand-edited file matches no choice and stays as it is until one is picked.
    m_reminder->setCurrentIndex(m_reminder->findData(m_copy.blockAlarm));
    reminderLine->addWidget(m_reminder);
    section.rows->addWidget(reminderRow);
    // Connected only after the box is filled: adding the first item selects it, which would
    // otherwise write -1 over the stored alarm. If the copy holds 10, findData gives -1, the box
    // shows no selection and 10 stays.
    connect(m_reminder, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_copy.blockAlarm = m_reminder->itemData(index).toLongLong();
    });
}

void CalendarPane::addColorsSection(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Time block colors"), column, content);
    SettingsForm::setFooter(section,
        L("Mirvo colors by role, not by account: own time blocks are bold, events with a note and other "
          "events are muted. Use calendar colors only when you need to tell accounts apart."));
    m_calendarColors
        = switchRow(L("Use calendar colors"), m_copy.useCalendarColors, section.rows, section.widget);
    m_own = colorRow(L("Own time blocks"), m_copy.colorOwn, section.rows, section.widget);
    // The wells report a new colour as hex text, which goes into the copy in the form it arrives.
    connect(m_own, &ColorWell::hexChosen, this, [this](const QString &hex) { m_copy.colorOwn = hex; });
    m_note = colorRow(L("Events with a note"), m_copy.colorNote, section.rows, section.widget);
    connect(m_note, &ColorWell::hexChosen, this, [this](const QString &hex) { m_copy.colorNote = hex; });
    m_other = colorRow(L("Other events"), m_copy.colorOther, section.rows, section.widget);
    connect(m_other, &ColorWell::hexChosen, this, [this](const QString &hex) { m_copy.colorOther = hex; });

    auto *buttonRow = new QWidget(section.widget);
    QHBoxLayout *buttonLine = SettingsSection::line(buttonRow, 8);
    m_defaultColors = new QPushButton(L("Default colors"), buttonRow);
    m_defaultColors->setAutoDefault(false);
    buttonLine->addWidget(m_defaultColors);
    buttonLine->addStretch(1);
    section.rows->addWidget(buttonRow);
    connect(m_defaultColors, &QPushButton::clicked, this, &CalendarPane::resetColors);
    // The calendars' own colours win while they are on; the wells stay open for later.
    m_defaultColors->setEnabled(!m_copy.useCalendarColors);
    // Keeps the reset button in step with the switch; the line above sets the same state for the
    // pane's first display.
    connect(m_calendarColors, &ToggleSwitch::toggled, this, [this](bool on) {
        m_copy.useCalendarColors = on;
        m_defaultColors->setEnabled(!on);
    });
}

// Builds one line with a label and a switch and returns the switch. The caller connects it, since
// only the caller knows which setting it edits. The label doubles as the accessible name because
// the switch has no text of its own here.
ToggleSwitch *CalendarPane::switchRow(const QString &label, bool on, QVBoxLayout *rows, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QHBoxLayout *line = SettingsSection::line(row, 8);
    line->addWidget(PlainText::label(label, row), 1);
    auto *toggle = new ToggleSwitch(row);
    toggle->setAccessibleName(label);
    toggle->setChecked(on);
    line->addWidget(toggle);
    rows->addWidget(row);
    return toggle;
}

// The counterpart of switchRow for a colour: the well starts with the given hex value and the
// caller connects hexChosen.
ColorWell *CalendarPane::colorRow(
    const QString &label, const QString &hex, QVBoxLayout *rows, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QHBoxLayout *line = SettingsSection::line(row, 8);
    line->addWidget(PlainText::label(label, row), 1);
    auto *well = new ColorWell(hex, row);
    well->setAccessibleName(label);
    line->addWidget(well);
    rows->addWidget(row);
    return well;
}

void CalendarPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reloadCalendars();
}

// Rebuilds both lists from a single reading of the store, so they agree with each other. The
// working copy is only read here; the user's unsaved choices survive the rebuild.
void CalendarPane::reloadCalendars()
{
    const QList<platform::CalendarInfo> all = storeCalendars(m_config);

    // takeAt hands over the layout item but not its widget, so both are deleted. Spacings and the
    // final stretch have no widget, and deleting null does nothing. Deleting at once rather than
    // later also keeps old rows out of calendarRow's search.
    while (QLayoutItem *item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CalendarLists::Group &group : CalendarLists::groups(all)) {
        m_listColumn->addSpacing(5);
        m_listColumn->addWidget(new GroupTitle(group.account, Brand::slate(), m_list));
        for (const platform::CalendarInfo &calendar : group.calendars) {
            auto *row = new CalendarRow(calendar, m_list);
            row->setChecked(m_copy.visibleIDs.contains(calendar.identifier));
            // An identifier of a calendar that is gone stays in the set: only rows change it.
            connect(row, &CalendarRow::clicked, this, [this, row] {
                // The set decides, not the button's own toggle, which has already happened when
                // clicked arrives. remove() returns false for an identifier that was not there,
                // which then gets inserted. With A and B in the set, a click on B leaves A, and
                // another click brings B back.
                const QString id = row->calendar().identifier;
                if (!m_copy.visibleIDs.remove(id))
                    m_copy.visibleIDs.insert(id);
                row->setChecked(m_copy.visibleIDs.contains(id));
            });
            m_listColumn->addWidget(row);
        }
    }
    // Keeps a short list at the top of the scroll area. The loop above removed the previous
    // stretch, so each rebuild adds it anew.
    m_listColumn->addStretch(1);

    // clear() and the first addItem() both change the current index. Without the flag, merely
    // opening the pane would replace the stored target with the first writable calendar.
    m_fillingTarget = true;
    m_target->clear();
    for (const platform::CalendarInfo &calendar : CalendarLists::writableOf(all))
        m_target->addItem(
            calendar.title + QStringLiteral("  —  ") + calendar.accountTitle, calendar.identifier);
    // A target that is no writable calendar (any more) selects nothing and stays until one is picked.
    m_target->setCurrentIndex(m_target->findData(m_copy.targetID));
    m_fillingTarget = false;
}

// Finds the row by its calendar's identifier and returns null when no row has it. The pointer is
// valid only until the next reloadCalendars, which deletes the rows.
CalendarRow *CalendarPane::calendarRow(const QString &identifier) const
{
    for (CalendarRow *row : m_list->findChildren<CalendarRow *>()) {
        if (row->calendar().identifier == identifier)
            return row;
    }
    return nullptr;
}

QStringList CalendarPane::groupTitles() const
{
    // Walking the layout gives the titles in display order. Spacings yield a null widget and
    // calendar rows fail the cast, so both are skipped.
    QStringList titles;
    for (int i = 0; i < m_listColumn->count(); ++i) {
        if (auto *title = qobject_cast<GroupTitle *>(m_listColumn->itemAt(i)->widget()))
            titles << title->title();
    }
    return titles;
}

void CalendarPane::stepDuration(int steps)
{
    // Clamping comes after the step, so a value off the 15-minute grid still ends inside the
    // range: 235 plus 15 gives 250 and becomes 240, and the next step down gives 225.
    m_copy.duration = std::clamp(m_copy.duration + steps * kDurationStep, kDurationMin, kDurationMax);
    showDuration();
}

void CalendarPane::showDuration()
{
    m_durationLabel->setText(L("Default duration: %lld min.", m_copy.duration));
    // At a limit the arrow leading further out is disabled. A stored value outside the range is
    // shown as it is: at 300 only the down arrow works, and one step gives 285, clamped to 240.
    m_durationUp->setEnabled(m_copy.duration < kDurationMax);
    m_durationDown->setEnabled(m_copy.duration > kDurationMin);
}

void CalendarPane::resetColors()
{
    // The defaults go into the working copy first, and the wells are then set from it, so the
    // display and the values to be saved match.
    m_copy.colorOwn = hexOf(Brand::coral());
    m_copy.colorNote = hexOf(Brand::mint());
    m_copy.colorOther = hexOf(Brand::slate());
    m_own->setHex(m_copy.colorOwn);
    m_note->setHex(m_copy.colorNote);
    m_other->setHex(m_copy.colorOther);
}

} // namespace mirvo
