/*
 * Builds a column of quick-day buttons, a clear button and a month calendar, all writing straight
 * into the shared draft. Each handler changes the draft first and then emits changed(), so a
 * listener that reads the draft sees the new day. The draft is held by reference and must outlive
 * the popover.
 */
#include "ui/tasks/TaskMetaDatePopover.h"

#include "core/calendar/DayCalendar.h"
#include "core/calendar/QuickDay.h"
#include "core/i18n/Localization.h"
#include "ui/planning/DayPicker.h"
#include "ui/tasks/PlainSlateButton.h"
#include "ui/tasks/TaskMetaDraft.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    button->setFont(small);
    return button;
}

} // namespace

TaskMetaDatePopover::TaskMetaDatePopover(TaskMetaDraft &draft, const QDateTime &now, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const DayCalendar calendar = DayCalendar::current();
    auto *quick = new QHBoxLayout;
    quick->setSpacing(6);
    for (const QuickDay &day : QuickDay::list(calendar, now)) {
        QPushButton *button = smallButton(day.label, this);
        // Reduced to a plain day up front, in the same calendar that built the list.
        const QDate date = calendar.dayOf(day.date);
        connect(button, &QPushButton::clicked, this, [this, date] {
            m_draft.setDate(date);
            emit changed();
            emit closeRequested();
        });
        quick->addWidget(button);
        m_quickDays.append(button);
    }
    m_clear = plainSlateButton(L("Clear date"), this);
    // Matches the quick days' smaller font; the check avoids calling first() on an empty list.
    m_clear->setFont(m_quickDays.isEmpty() ? m_clear->font() : m_quickDays.first()->font());
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_draft.clearDate();
        emit changed();
        emit closeRequested();
    });
    quick->addWidget(m_clear);
    quick->addStretch(1);
    column->addLayout(quick);

    const QDateTime opening = m_draft.meta().date ? calendar.midnight(*m_draft.meta().date) : now;
    m_picker = new DayPicker(opening, this);
    // Freezes the calendar's clock at the moment the quick days were counted from, so both agree
    // on today even past midnight.
    m_picker->setClock([now] { return now; });
    connect(m_picker, &DayPicker::dateChanged, this, [this](const QDateTime &day) {
        // The picker reports a moment, so its own calendar decides which day that moment belongs
        // to.
        m_draft.setDate(m_picker->calendar().dayOf(day));
        emit changed();
    });
    column->addWidget(m_picker, 0, Qt::AlignLeft);
}

} // namespace mirvo
