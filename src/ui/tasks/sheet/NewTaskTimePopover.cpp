#include "ui/tasks/sheet/NewTaskTimePopover.h"

#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/planning/ApplyCancelRow.h"
#include "ui/style/Brand.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr char kTinted[] = "mirvoTinted";

QLabel *slateLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    return label;
}

QFont smaller(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

NewTaskTimePopover::NewTaskTimePopover(NewTaskDraft &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(startRow());
    column->addWidget(durationRow());
    m_buttons = new ApplyCancelRow(
        [this] {
            m_draft.applyTime();
            emit changed();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    if (m_draft.useTime) {
        m_noTime = new QPushButton(L("No time"), m_buttons);
        m_noTime->setFlat(true);
        QPalette slate = m_noTime->palette();
        slate.setColor(QPalette::ButtonText, Brand::slate());
        m_noTime->setPalette(slate);
        connect(m_noTime, &QPushButton::clicked, this, [this] {
            m_draft.clearTime();
            emit changed();
            emit closeRequested();
        });
        m_buttons->addLeading(m_noTime);
    }
    column->addWidget(m_buttons);
    setFocusProxy(m_startEdit);
    setDuration(m_draft.draftDuration);
}

QWidget *NewTaskTimePopover::startRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slateLabel(L("Start"), row));
    m_startEdit = new QTimeEdit(row);
    m_startEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    const DayCalendar calendar = DayCalendar::current();
    const QTime shown = m_draft.draftStart.toTimeZone(calendar.zone()).time();
    m_startEdit->setTime(QTime(shown.hour(), shown.minute()));
    connect(m_startEdit, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // Only the hour and the minute count; the line and the series read them back on the day.
        const DayCalendar cal = DayCalendar::current();
        m_draft.draftStart = platform::LocalTime::at(cal.dayOf(m_draft.draftStart), time, cal.zone());
    });
    layout->addWidget(m_startEdit);
    layout->addStretch(1);
    return row;
}

QWidget *NewTaskTimePopover::durationRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(slateLabel(L("Duration"), row));
    for (const int minutes : kPresets) {
        auto *button = new QPushButton(L("%lld", minutes), row);
        button->setFont(smaller(button->font()));
        // As narrow as their numbers, so that the row keeps room for the stepper in German too.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
        connect(button, &QPushButton::clicked, this, [this, minutes] { setDuration(minutes); });
        layout->addWidget(button);
        m_presets.append(button);
    }
    m_stepper = new QSpinBox(row);
    m_stepper->setRange(kStep, kLongest);
    m_stepper->setSingleStep(kStep);
    m_stepper->setAccessibleName(L("Duration"));
    connect(m_stepper, &QSpinBox::valueChanged, this, [this](int minutes) { setDuration(minutes); });
    layout->addWidget(m_stepper);
    m_durationLabel = slateLabel(QString(), row);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_durationLabel->setFont(mono);
    layout->addWidget(m_durationLabel);
    layout->addStretch(1);
    return row;
}

void NewTaskTimePopover::setDuration(qint64 minutes)
{
    m_draft.draftDuration = minutes;
    // A configured length beyond the stepper's range stays as it is until the user steps.
    if (m_stepper->value() != minutes) {
        const QSignalBlocker quiet(m_stepper);
        m_stepper->setValue(int(std::clamp<qint64>(minutes, kStep, kLongest)));
    }
    m_durationLabel->setText(L("%lld min", minutes));
    for (int i = 0; i < m_presets.size(); ++i) {
        QPushButton *button = m_presets[i];
        const bool tinted = kPresets[i] == minutes;
        button->setProperty(kTinted, tinted);
        QPalette p = palette();
        if (tinted) {
            p.setColor(QPalette::Button, Brand::coral());
            p.setColor(QPalette::ButtonText, Qt::white);
        }
        button->setPalette(p);
    }
}

bool NewTaskTimePopover::isTinted(const QPushButton *preset)
{
    return preset->property(kTinted).toBool();
}

} // namespace mirvo
