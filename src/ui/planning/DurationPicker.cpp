/*
 * Shows one length in minutes as buttons, a stepper and a text, and keeps the three in agreement.
 * A click on a preset and a change of the stepper both end in setMinutes(), which updates every
 * part and emits minutesChanged only for a new value. The constructor finishes with the same call,
 * so a signal sent there comes before anyone can be connected.
 */
#include "ui/planning/DurationPicker.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace mirvo {

namespace {

// The tint is noted on the button itself, so isTinted() does not have to compare colours.
constexpr char kTinted[] = "mirvoTinted";

QLabel *slateLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    Tones::apply(*label, Brand::slate());
    return label;
}

} // namespace

DurationPicker::DurationPicker(int minutes, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(slateLabel(L("Duration"), this));
    for (const int preset : kPresets) {
        auto *button = new QPushButton(L("%lld", preset), this);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        // As wide as the number needs: the row holds five of them beside the stepper.
        button->setFixedWidth(QFontMetrics(small).horizontalAdvance(button->text()) + 14);
        connect(button, &QPushButton::clicked, this, [this, preset] { setMinutes(preset); });
        layout->addWidget(button);
        // The order has to stay that of kPresets, since setMinutes() pairs the two by index.
        m_presets.append(button);
    }
    m_stepper = new QSpinBox(this);
    m_stepper->setRange(5, 600);
    m_stepper->setSingleStep(5);
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int value) { setMinutes(value); });
    layout->addWidget(m_stepper);
    m_label = slateLabel(QString(), this);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_label->setFont(mono);
    layout->addWidget(m_label);
    layout->addStretch(1);
    setMinutes(minutes);
}

void DurationPicker::setMinutes(int minutes)
{
    // Worked out before m_minutes is overwritten but used only at the end, so that receivers of
    // the signal find every part updated.
    const bool changed = minutes != m_minutes;
    m_minutes = minutes;
    {
        // The stepper shows the nearest length it can; only a step the user takes changes the length.
        const QSignalBlocker quiet(m_stepper);
        // With 700 minutes the box clamps to 600. If its signal got through, it would call
        // setMinutes(600) and replace the real length.
        m_stepper->setValue(minutes);
    }
    m_label->setText(L("%lld min", minutes));
    for (int i = 0; i < m_presets.size(); ++i) {
        QPushButton *button = m_presets[i];
        const bool tinted = kPresets[i] == minutes;
        button->setProperty(kTinted, tinted);
        // Starting from the picker's own palette takes the coral off a button that is no longer
        // chosen. A length of 45 tints the third button, 50 tints none.
        QPalette p = palette();
        if (tinted) {
            p.setColor(QPalette::Button, Brand::coral());
            p.setColor(QPalette::ButtonText, Qt::white);
        }
        button->setPalette(p);
    }
    if (changed)
        emit minutesChanged(minutes);
}

bool DurationPicker::isTinted(const QPushButton *preset)
{
    return preset->property(kTinted).toBool();
}

} // namespace mirvo
