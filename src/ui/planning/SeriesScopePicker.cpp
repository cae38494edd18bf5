/*
 * Shows two exclusive buttons and keeps the span in the shared fields in step with them. The
 * starting state is read from the fields, and later clicks write back to them. The fields are held
 * by reference and must outlive the picker.
 */
#include "ui/planning/SeriesScopePicker.h"

#include "core/i18n/Localization.h"
#include "ui/planning/EventPreviewFields.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace mirvo {

SeriesScopePicker::SeriesScopePicker(EventPreviewFields &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool future = fields.span == platform::CalendarSpan::FutureEvents;
    m_onlyThis = segment(L("Only this"), !future);
    m_allFuture = segment(L("All future"), future);
    row->addWidget(m_onlyThis);
    row->addWidget(m_allFuture);
    row->addStretch(1);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_onlyThis);
    group->addButton(m_allFuture);
    // One connection covers both buttons: in the exclusive group, checking "Only this" unchecks
    // this one, which fires with false. It is made after the initial check, so building the picker
    // writes nothing.
    connect(m_allFuture, &QToolButton::toggled, this, [this](bool on) {
        m_fields.span = on ? platform::CalendarSpan::FutureEvents : platform::CalendarSpan::ThisEvent;
    });
}

QToolButton *SeriesScopePicker::segment(const QString &text, bool checked)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace mirvo
