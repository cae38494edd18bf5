/*
 * Builds a small form over the sheet's draft: each edit goes straight into draftTarget, and Apply
 * calls applyTarget() to make that working copy the chosen note. Cancel only asks to close. The
 * draft is held by reference, so it has to outlive this widget.
 */
#include "ui/tasks/sheet/NewTaskTargetPopover.h"

#include "core/i18n/Localization.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/sheet/NewTaskDraft.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirvo {

NewTaskTargetPopover::NewTaskTargetPopover(NewTaskDraft &draft, const QString &defaultLabel, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *heading = PlainText::label(L("Target note"), this);
    QFont font = heading->font();
    font.setPixelSize(12);
    heading->setFont(font);
    QPalette slate = heading->palette();
    slate.setColor(QPalette::WindowText, Brand::slate());
    heading->setPalette(slate);
    column->addWidget(heading);

    m_field = new QLineEdit(m_draft.draftTarget, this);
    m_field->setFixedWidth(kFieldWidth);
    // Only a hint: the field's text, and with it draftTarget, stays empty while this shows.
    m_field->setPlaceholderText(L("empty = %@", defaultLabel));
    m_field->setAccessibleName(L("Target note"));
    connect(
        m_field, &QLineEdit::textChanged, this, [this](const QString &text) { m_draft.draftTarget = text; });
    column->addWidget(m_field);

    // Return in the field reaches Apply through the row's key.
    m_buttons = new ApplyCancelRow(
        [this] {
            // Applied before the signals, so a slot of changed() already finds the new target; the
            // request to close comes last.
            m_draft.applyTarget();
            emit changed();
            emit closeRequested();
        },
        [this] { emit closeRequested(); }, this);
    column->addWidget(m_buttons);
    // Typing starts in the field as soon as the popover is open.
    setFocusProxy(m_field);
}

} // namespace mirvo
