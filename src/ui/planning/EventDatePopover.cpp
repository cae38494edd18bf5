#include "ui/planning/EventDatePopover.h"

#include "core/appstate/BlockEdits.h"
#include "core/calendar/DayCalendar.h"
#include "core/calendar/QuickDay.h"
#include "ui/kit/DayPicker.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/planning/SeriesScopePicker.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

EventDatePopover::EventDatePopover(
    BlockEdits &edits, platform::CalendarEvent &event, EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_edits(edits)
    , m_event(event)
    , m_fields(fields)
{
    m_fields.draftDay = m_fields.start;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *quick = new QHBoxLayout;
    quick->setSpacing(6);
    for (const QuickDay &day : QuickDay::list(DayCalendar::current(), QDateTime::currentDateTime())) {
        auto *button = new QPushButton(day.label, this);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        const QDateTime date = day.date;
        connect(button, &QPushButton::clicked, this, [this, date] {
            applyDate(date);
            emit closeRequested();
        });
        quick->addWidget(button);
        m_quickDays.append(button);
    }
    quick->addStretch(1);
    column->addLayout(quick);

    // Each day picked moves the event at once; the popover stays open to try another.
    m_picker = new DayPicker(m_fields.draftDay, this);
    connect(m_picker, &DayPicker::dateChanged, this, [this](const QDateTime &day) {
        m_fields.draftDay = day;
        applyDate(day);
    });
    column->addWidget(m_picker, 0, Qt::AlignLeft);

    if (m_event.hasRecurrenceRules())
        column->addWidget(new SeriesScopePicker(m_fields, this));
}

void EventDatePopover::applyDate(const QDateTime &day)
{
    const qint64 length = m_fields.start.msecsTo(m_fields.end);
    const QDateTime newStart = DayCalendar::current().combine(day, m_fields.start);
    const QDateTime newEnd = newStart.addMSecs(length);
    // The next edit in this preview starts from what was saved: a split series is a new one.
    if (auto saved = m_edits.updateEventDetails(m_event, m_fields.titleForChange(m_event), newStart, newEnd,
            std::nullopt, m_fields.span, std::nullopt))
        m_event = std::move(*saved);
    // The preview shows the change even when the store refused it; the status line says why.
    m_fields.start = newStart;
    m_fields.end = newEnd;
    emit fieldsChanged();
}

} // namespace mirvo
