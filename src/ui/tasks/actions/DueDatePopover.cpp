/*
 * Offers several ways to pick a due date and sends the result through one callback, choose. The
 * quick chips and Clear date pass a value fixed in advance, while Apply reads the calendar at the
 * click. Each of them calls choose first and then emits closeRequested(); Cancel only emits the
 * signal.
 */
#include "ui/tasks/actions/DueDatePopover.h"

#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/QuietButton.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/tasks/actions/TaskActions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

DueDatePopover::DueDatePopover(const QDateTime &picked, const QDateTime &now,
    std::function<void(const std::optional<QDate> &)> choose, QWidget *parent)
    : QWidget(parent)
{
    // The opener adds the padding around this widget, so it is left out here: 300 - 2 * 16 gives
    // 268.
    setMinimumWidth(kMinWidth - 2 * kPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_title = new GroupTitle(L("Due date"), Brand::slate(), this);
    column->addWidget(m_title);

    auto *quick = new QHBoxLayout;
    quick->setSpacing(6);
    const std::pair<const char *, int> days[] = { { "Today", 0 }, { "Tomorrow", 1 }, { "Next week", 7 } };
    for (const auto &[label, offset] : days) {
        // Worked out while the popover is built, so a chip keeps its day even if midnight passes
        // before the click. The calendar's clock below is held at the same moment.
        const QDate day = TaskActions::offsetDay(now, offset);
        auto *chip = new Chip(
            L(label), Chip::Style::plain, std::nullopt, std::nullopt, Brand::slate(), true,
            [this, choose, day] {
                // The handlers run long after the constructor has returned, so each holds its own
                // copy of choose.
                choose(day);
                emit closeRequested();
            },
            this);
        quick->addWidget(chip);
        m_quickDays.append(chip);
    }
    quick->addStretch(1);
    column->addLayout(quick);

    m_picker = new DayPicker(picked, this);
    m_picker->setClock([now] { return now; });
    column->addWidget(m_picker, 0, Qt::AlignLeft);

    m_applyCancel = new ApplyCancelRow(
        [this, choose] {
            // The picker's own calendar turns its date into the day to write.
            choose(m_picker->calendar().dayOf(m_picker->date()));
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    m_clear = new QuietButton(
        L("Clear date"), QStringLiteral("calendar.badge.minus"),
        [this, choose] {
            choose(std::nullopt);
            emit closeRequested();
        },
        m_applyCancel);
    m_applyCancel->addLeading(m_clear);
    column->addWidget(m_applyCancel);
}

} // namespace mirvo
