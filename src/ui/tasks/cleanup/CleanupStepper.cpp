/*
 * Keeps one whole number within a range and shows it in the middle of a sentence. Arrow clicks and
 * the Up and Down keys go through stepBy() to setValue(), which clamps, redraws through refresh()
 * and emits valueChanged(). The constructor clamps its starting value too but emits nothing.
 */
#include "ui/tasks/cleanup/CleanupStepper.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

QToolButton *arrow(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    // An arrow that is held down goes on clicking.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    // The arrows take no focus, so Up and Down keep reaching the stepper's keyPressEvent().
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CleanupStepper::CleanupStepper(const QString &before, const QString &after, int minimum, int maximum,
    int step, int value, QWidget *parent)
    : QWidget(parent)
    , m_before(before)
    , m_after(after)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_step(step)
    , m_value(std::clamp(value, minimum, maximum))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = PlainText::label(this);
    m_label->setTextFormat(Qt::RichText);
    row->addWidget(m_label);

    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(1);
    m_up = arrow(Qt::UpArrow, this);
    m_down = arrow(Qt::DownArrow, this);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    row->addLayout(arrows);
    row->addStretch(1);
    refresh();
}

void CleanupStepper::setValue(int value)
{
    // Clamped before the comparison, so a step past a limit that is already reached emits nothing.
    // In a range of 7 to 90 with a step of 7, going down from 10 asks for 3 and sets 7.
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    refresh();
    emit valueChanged(m_value);
}

void CleanupStepper::stepBy(int steps)
{
    setValue(m_value + steps * m_step);
}

void CleanupStepper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        stepBy(1);
    else if (event->key() == Qt::Key_Down)
        stepBy(-1);
    else
        QWidget::keyPressEvent(event);
}

void CleanupStepper::refresh()
{
    // The label reads rich text for the bold number, so the words around it are escaped; a
    // less-than sign in them could otherwise be taken for a tag.
    m_label->setText(m_before.toHtmlEscaped() + QStringLiteral("<b>") + QString::number(m_value)
        + QStringLiteral("</b>") + m_after.toHtmlEscaped());
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}

} // namespace mirvo
