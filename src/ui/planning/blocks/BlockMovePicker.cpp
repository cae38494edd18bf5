/*
 * Lays out a day picker with Cancel and Move buttons and reports the outcome through signals. Both
 * the Move button and the Return key end in accept(), while Cancel and Escape just ask to close.
 * The event's start is used for the caption alone; the chosen day comes from the day picker when
 * it is needed.
 */
#include "ui/planning/blocks/BlockMovePicker.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/kit/DayPicker.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

BlockMovePicker::BlockMovePicker(const QDateTime &day, const QDateTime &eventStart, QWidget *parent)
    : QWidget(parent)
    , m_days(new DayPicker(day, this))
    , m_cancel(new QPushButton(L("Cancel"), this))
    , m_move(new QPushButton(L("Move"), this))
{
    setMinimumWidth(260 - 32);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *heading = PlainText::label(L("Move to"), this);
    QFont headline = heading->font();
    headline.setPixelSize(13);
    headline.setWeight(QFont::DemiBold);
    heading->setFont(headline);
    column->addWidget(heading);
    column->addWidget(m_days);

    auto *stays = PlainText::label(L("Time stays: %@", CalendarService::formatTime(eventStart)), this);
    QFont caption = stays->font();
    caption.setPixelSize(11);
    stays->setFont(caption);
    stays->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(stays);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_move);
    column->addLayout(row);
    m_move->setDefault(true);
    // With the focus here, Return confirms the shown day at once, without a click first.
    m_move->setFocus();

    connect(m_cancel, &QPushButton::clicked, this, &BlockMovePicker::closeRequested);
    connect(m_move, &QPushButton::clicked, this, &BlockMovePicker::accept);
}

QDateTime BlockMovePicker::day() const
{
    return m_days->date();
}

// Gets the keys that the focused child leaves unhandled, so Escape and Return also work while a
// child has the focus.
void BlockMovePicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit closeRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The day is read before any signal goes out, and closing is announced before the move. A receiver
// of closeRequested must not delete the picker on the spot, because the second signal is still
// sent from it.
void BlockMovePicker::accept()
{
    const QDateTime chosen = day();
    emit closeRequested();
    emit moveRequested(chosen);
}

} // namespace mirvo
