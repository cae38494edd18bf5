/*
 * Keeps one length in minutes in step across preset buttons, a spin box and a label. Input from a
 * preset or the stepper goes to choose(), which applies it through setMinutes() and then emits
 * minutesChanged(); a caller's setMinutes() emits nothing. m_minutes holds the true value, as the
 * stepper can only show numbers within its range.
 */
#include "ui/kit/DurationRow.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/Slate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace mirvo {

namespace {

// Name of the dynamic property in which setMinutes() notes the tint on a button and from which
// isTinted() reads it.
constexpr char kTinted[] = "mirvoTinted";

} // namespace

DurationRow::DurationRow(int shortest, int longest, int step, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(slateLabel(L("Duration"), this));
    for (const int minutes : kPresets) {
        auto *button = new QPushButton(L("%lld", minutes), this);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        // As narrow as their numbers, so that the row keeps room for the stepper in German too.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
        connect(button, &QPushButton::clicked, this, [this, minutes] { choose(minutes); });
        layout->addWidget(button);
        m_presets.append(button);
    }
    m_stepper = new QSpinBox(this);
    m_stepper->setRange(shortest, longest);
    m_stepper->setSingleStep(step);
    m_stepper->setAccessibleName(L("Duration"));
    // Connected after setRange(), which can move the value, say from 0 to a shortest length of 5;
    // choose() would then run before m_label exists.
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int minutes) { choose(minutes); });
    layout->addWidget(m_stepper);
    m_label = slateLabel(QString(), this);
    m_label->setFont(FixedFont::pixels(12));
    layout->addWidget(m_label);
    layout->addStretch(1);
}

QString DurationRow::lengthText(qint64 minutes)
{
    return L("%lld min", minutes);
}

QString DurationRow::startAndLength(QTime start, qint64 minutes)
{
    return start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ") + lengthText(minutes);
}

void DurationRow::choose(qint64 minutes)
{
    setMinutes(minutes);
    emit minutesChanged(minutes);
}

void DurationRow::setMinutes(qint64 minutes)
{
    m_minutes = minutes;
    if (m_stepper->value() != minutes) {
        // Unblocked, setValue() would come back through choose() and announce the caller's own
        // change. It would also overwrite a length out of range: with a maximum of 240, a length
        // of 300 shows 240 in the box while m_minutes and the label keep 300.
        const QSignalBlocker quiet(m_stepper);
        // Clamped while still 64 bits wide, so the cast to int cannot cut off a large value.
        m_stepper->setValue(int(std::clamp<qint64>(minutes, m_stepper->minimum(), m_stepper->maximum())));
    }
    m_label->setText(lengthText(minutes));
    for (int i = 0; i < m_presets.size(); ++i) {
        // m_presets was filled in the order of kPresets, so i means the same length in both.
        QPushButton *button = m_presets[i];
        const bool tinted = kPresets[i] == minutes;
        button->setProperty(kTinted, tinted);
        // Starting from the row's palette each time takes the coral off a button that was tinted
        // before.
        QPalette p = palette();
        if (tinted) {
            p.setColor(QPalette::Button, Brand::coral());
            p.setColor(QPalette::ButtonText, Qt::white);
        }
        button->setPalette(p);
    }
}

bool DurationRow::isTinted(const QPushButton *preset)
{
    return preset->property(kTinted).toBool();
}

} // namespace mirvo
