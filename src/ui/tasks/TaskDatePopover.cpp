#include "ui/tasks/TaskDatePopover.h"

#include "core/calendar/DayCalendar.h"
#include "core/calendar/QuickDay.h"
#include "core/i18n/Localization.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/Wrap.h"
#include "ui/style/Slate.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QFont smaller(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

TaskDatePopover::TaskDatePopover(const QDateTime &opening, const QDateTime &now,
    std::function<void(const QDateTime &)> pick, std::function<void()> clear, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // One row where there is room; in a narrow popover "Clear date" goes to a second line.
    auto *quickRow = new QWidget(this);
    auto *quick = new Wrap(6, quickRow);
    for (const QuickDay &day : QuickDay::list(DayCalendar::current(), now)) {
        auto *button = new QPushButton(day.label, quickRow);
        button->setFont(smaller(button->font()));
        connect(button, &QPushButton::clicked, this, [this, pick, date = day.date] {
            pick(date);
            emit changed();
            emit closeRequested();
        });
        quick->addWidget(button);
        m_quickDays.append(button);
    }
    m_clear = plainSlateButton(L("Clear date"), quickRow);
    m_clear->setFont(smaller(m_clear->font()));
    connect(m_clear, &QPushButton::clicked, this, [this, clear] {
        clear();
        emit changed();
        emit closeRequested();
    });
    quick->addWidget(m_clear);
    column->addWidget(quickRow);

    m_picker = new DayPicker(opening, this);
    m_picker->setClock([now] { return now; });
    // A picked day is the answer, as a quick day is: the popover would otherwise stay over the
    // buttons of the panel below it.
    connect(m_picker, &DayPicker::dateChanged, this, [this, pick](const QDateTime &day) {
        pick(day);
        emit changed();
        emit closeRequested();
    });
    column->addWidget(m_picker, 0, Qt::AlignLeft);
}

} // namespace mirvo
