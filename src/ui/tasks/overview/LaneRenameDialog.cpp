/*
 * Asks for a new name in one text field and records which of three buttons ended the question.
 * Every button goes through choose(), which stores the answer and then closes the dialog, so a
 * listener on finished() can read choice() and act on it. The text takes a separate path: each
 * change goes out at once as draftEdited, and the listener keeps the draft. Closing the dialog
 * without a button leaves the choice at cancel.
 */
#include "ui/tasks/overview/LaneRenameDialog.h"

#include "core/i18n/Localization.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

LaneRenameDialog::LaneRenameDialog(const QString &draft, QWidget *parent)
    : QDialog(parent)
    , m_field(new QLineEdit(draft, this))
    , m_save(new QPushButton(L("Save"), this))
    , m_defaultName(new QPushButton(L("Default name"), this))
    , m_cancel(new QPushButton(L("Cancel"), this))
{
    setObjectName(QStringLiteral("laneRenameDialog"));
    setWindowTitle(L("Rename lane"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);

    auto *title = PlainText::label(L("Rename lane"), this);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title);
    auto *message
        = PlainText::label(L("Only the label changes. The task stays unchanged in the note, so the file "
                             "remains readable everywhere."),
            this);
    message->setWordWrap(true);
    column->addWidget(message);
    m_field->setPlaceholderText(L("Name"));
    // With the whole draft selected, the first key typed replaces it.
    m_field->selectAll();
    column->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_defaultName);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    // Return saves; Escape rejects the dialog, which is the cancel choice.
    m_save->setDefault(true);
    // Push buttons in a dialog are auto-default and would take Return from Save while they have
    // the focus.
    m_defaultName->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    setMinimumWidth(360);

    // The field already has its draft by now, so filling it emits no draftEdited.
    connect(m_field, &QLineEdit::textChanged, this, &LaneRenameDialog::draftEdited);
    connect(m_save, &QPushButton::clicked, this, [this] { choose(Choice::save); });
    connect(m_defaultName, &QPushButton::clicked, this, [this] { choose(Choice::defaultName); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { choose(Choice::cancel); });
}

void LaneRenameDialog::choose(Choice choice)
{
    // Stored first, because accept() and reject() emit finished() before they return.
    m_choice = choice;
    if (choice == Choice::cancel)
        reject();
    else
        accept();
}

} // namespace mirvo
