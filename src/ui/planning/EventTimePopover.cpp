#include "ui/planning/EventTimePopover.h"

#include "core/appstate/AppState.h"
#include "core/appstate/BlockEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/planning/ApplyCancelRow.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/SeriesScopePicker.h"
#include "ui/style/Brand.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr char kTinted[] = "mirvoTinted";

QLabel *slateLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    return label;
}

} // namespace

EventTimePopover::EventTimePopover(
    AppState &state, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_event(event)
    , m_fields(fields)
{
    m_fields.draftStart = m_fields.start;
    m_fields.draftDuration = m_fields.durationMinutes();
    setFixedWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(startRow());
    column->addWidget(durationRow());
    if (m_event.hasRecurrenceRules())
        column->addWidget(new SeriesScopePicker(m_fields, this));
    m_buttons = new ApplyCancelRow(
        [this] {
            applyTime();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    column->addWidget(m_buttons);
    setDuration(m_fields.draftDuration);
}

QWidget *EventTimePopover::startRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slateLabel(L("Start"), row));
    m_startEdit = new QTimeEdit(row);
    m_startEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    const DayCalendar calendar = DayCalendar::current();
    const QTime shown = m_fields.draftStart.toTimeZone(calendar.zone()).time();
    m_startEdit->setTime(QTime(shown.hour(), shown.minute()));
    connect(m_startEdit, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // Only the hour and the minute count, read back by combine(). On a day whose clock skips
        // that reading the day before holds it (the clocks never change on two days running).
        const DayCalendar cal = DayCalendar::current();
        const QDate day = cal.dayOf(m_fields.start);
        QDateTime draft = platform::LocalTime::at(day, time, cal.zone());
        if (draft.toTimeZone(cal.zone()).time() != time)
            draft = platform::LocalTime::at(day.addDays(-1), time, cal.zone());
        m_fields.draftStart = draft;
    });
    layout->addWidget(m_startEdit);
    layout->addStretch(1);
    return row;
}

QWidget *EventTimePopover::durationRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(slateLabel(L("Duration"), row));
    for (const int minutes : kPresets) {
        auto *button = new QPushButton(L("%lld", minutes), row);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        connect(button, &QPushButton::clicked, this, [this, minutes] { setDuration(minutes); });
        layout->addWidget(button);
        m_presets.append(button);
    }
    m_stepper = new QSpinBox(row);
    m_stepper->setRange(5, 600);
    m_stepper->setSingleStep(5);
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int minutes) { setDuration(minutes); });
    layout->addWidget(m_stepper);
    m_durationLabel = slateLabel(QString(), row);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_durationLabel->setFont(mono);
    layout->addWidget(m_durationLabel);
    layout->addStretch(1);
    return row;
}

void EventTimePopover::setDuration(int minutes)
{
    m_fields.draftDuration = minutes;
    if (m_stepper->value() != minutes)
        m_stepper->setValue(minutes);
    m_durationLabel->setText(L("%lld min", minutes));
    for (int i = 0; i < m_presets.size(); ++i) {
        QPushButton *button = m_presets[i];
        const bool tinted = kPresets[i] == minutes;
        button->setProperty(kTinted, tinted);
        QPalette p = palette();
        if (tinted) {
            p.setColor(QPalette::Button, Brand::coral());
            p.setColor(QPalette::ButtonText, Qt::white);
        }
        button->setPalette(p);
    }
}

bool EventTimePopover::isTinted(const QPushButton *preset)
{
    return preset->property(kTinted).toBool();
}

void EventTimePopover::applyTime()
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime newStart = calendar.combine(m_fields.start, m_fields.draftStart);
    const QDateTime newEnd = newStart.addSecs(qint64(m_fields.draftDuration) * 60);
    // The next edit in this preview starts from what was saved: a split series is a new one.
    if (auto saved = m_state.blockEdits().updateEventDetails(m_event, m_fields.titleForChange(m_event),
            newStart, newEnd, std::nullopt, m_fields.span, std::nullopt))
        m_event = std::move(*saved);
    m_fields.start = newStart;
    m_fields.end = newEnd;
    emit fieldsChanged();
}

} // namespace mirvo
