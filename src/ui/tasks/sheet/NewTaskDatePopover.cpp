/*
 * Puts the quick days and the clear button above a month grid and writes each choice straight into
 * the draft. The handlers change the draft first and emit changed() after it, so a listener
 * already reads the new day; closeRequested() comes last where the popover is to close. The draft
 * is held by reference and must outlive the popover.
 */
#include "ui/tasks/sheet/NewTaskDatePopover.h"

#include "core/calendar/DayCalendar.h"
#include "core/calendar/QuickDay.h"
#include "core/i18n/Localization.h"
#include "ui/planning/DayPicker.h"
#include "ui/style/Brand.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QFont smaller(QFont font)
{
    // The font came in by value, so the button's own is untouched until it is set; 10 points
    // become 8.5.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

NewTaskDatePopover::NewTaskDatePopover(NewTaskDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *quick = new QHBoxLayout;
    quick->setSpacing(6);
    for (const QuickDay &day : QuickDay::list(DayCalendar::current(), QDateTime::currentDateTime())) {
        auto *button = new QPushButton(day.label, this);
        button->setFont(smaller(button->font()));
        // Copied out of the loop's element, because the list is gone by the time the button is
        // clicked.
        const QDateTime date = day.date;
        connect(button, &QPushButton::clicked, this, [this, date] {
            m_draft.pickDay(date);
            emit changed();
            emit closeRequested();
        });
        quick->addWidget(button);
        m_quickDays.append(button);
    }
    m_clear = new QPushButton(L("Clear date"), this);
    m_clear->setFlat(true);
    m_clear->setFont(smaller(m_clear->font()));
    QPalette slate = m_clear->palette();
    slate.setColor(QPalette::ButtonText, Brand::slate());
    m_clear->setPalette(slate);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_draft.clearDate();
        emit changed();
        emit closeRequested();
    });
    quick->addWidget(m_clear);
    quick->addStretch(1);
    column->addLayout(quick);

    // The grid keeps the time of day of the draft's date; only the day counts for the task.
    m_picker = new DayPicker(m_draft.date, this);
    connect(m_picker, &DayPicker::dateChanged, this, [this](const QDateTime &day) {
        m_draft.pickDay(day);
        emit changed();
    });
    column->addWidget(m_picker, 0, Qt::AlignLeft);
}

} // namespace mirvo
