/*
 * Edits the time part of a draft that it holds by reference, so the draft must outlive this
 * widget. Every write to the draft is followed by changed(), and closeRequested() leaves the
 * closing to the receiver.
 */
#include "ui/tasks/TaskMetaTimePopover.h"
#include "ui/kit/StartTimeRow.h"

#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/DurationRow.h"
#include "ui/style/Slate.h"
#include "ui/tasks/TaskMetaDraft.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mirvo {

TaskMetaTimePopover::TaskMetaTimePopover(TaskMetaDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(startTimeRow(m_draft.start(), m_startEdit, this));

    m_duration = new DurationRow(5, 600, 5, this);
    // Set before the connection is made, so filling in the draft's own duration neither writes
    // back to it nor emits changed().
    m_duration->setMinutes(m_draft.duration());
    connect(m_duration, &DurationRow::minutesChanged, this, [this](qint64 minutes) {
        m_draft.setDuration(int(minutes));
        emit changed();
    });
    column->addWidget(m_duration);

    m_buttons = new ApplyCancelRow(
        [this] {
            m_draft.setStart(m_startEdit->time());
            emit changed();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    // Decided once, when the popover is built; without a time range m_noTime stays null.
    if (m_draft.withTime()) {
        m_noTime = plainSlateButton(L("No time"), m_buttons);
        connect(m_noTime, &QPushButton::clicked, this, [this] {
            m_draft.clearTime();
            emit changed();
            emit closeRequested();
        });
        m_buttons->addLeading(m_noTime);
    }
    column->addWidget(m_buttons);
}

} // namespace mirvo
