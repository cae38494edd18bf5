/*
 * Asks for a name in a modal dialog and passes the answer to the file operations or the vault
 * list. Each prompt fills a Question and runs it through ask(), and a cancelled prompt comes back
 * as an empty optional and changes nothing. The navigation's requested signal is wired in the
 * constructor to the same methods that callers can use directly, so both ways behave alike.
 */
#include "ui/sidebar/SidebarPrompts.h"

#include "core/appstate/FileOperations.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/VaultList.h"
#include "core/i18n/Localization.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "ui/style/PlainText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Cancelling or closing the dialog gives none, while confirming an empty field gives an empty
// string, so callers can tell the two apart.
std::optional<QString> askWithDialog(QWidget *parent, const SidebarPrompts::Question &q)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(q.title);
    auto *column = new QVBoxLayout(&dialog);
    auto *title = PlainText::label(q.title, &dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    if (!q.message.isEmpty()) {
        auto *message = PlainText::label(q.message, &dialog);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    auto *field = new QLineEdit(q.text, &dialog);
    field->setPlaceholderText(q.placeholder);
    field->setMinimumWidth(280);
    column->addWidget(field);
    auto *buttons = new QDialogButtonBox(&dialog);
    // As the default button it is what Enter in the field presses.
    buttons->addButton(q.confirm, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(L("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    // The starting text is selected, so typing replaces it at once.
    field->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

} // namespace

SidebarPrompts::SidebarPrompts(SidebarPorts ports, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_ports(ports)
    , m_dialogParent(dialogParent)
{
    // Requests other than these three fall through to the default and are ignored here.
    connect(&m_ports.navigation, &Navigation::requested, this, [this](Navigation::Request request, int) {
        switch (request) {
        case Navigation::Request::newNote:
            newNote();
            break;
        case Navigation::Request::newFolder:
            newFolder();
            break;
        case Navigation::Request::rename:
            renameItem();
            break;
        default:
            break;
        }
    });
}

std::optional<QString> SidebarPrompts::ask(const Question &q) const
{
    return m_ask ? m_ask(q) : askWithDialog(m_dialogParent, q);
}

QString SidebarPrompts::newNoteHelp() const
{
    const auto f = m_ports.files.newItemFolder();
    return f ? L("New note in %@", QFileInfo(*f).fileName()) : L("New note in the main folder");
}

QString SidebarPrompts::newFolderHelp() const
{
    const auto f = m_ports.files.newItemFolder();
    return f ? L("New folder in %@", QFileInfo(*f).fileName()) : L("New folder in the main folder");
}

QString SidebarPrompts::targetHint() const
{
    const auto f = m_ports.files.newItemFolder();
    if (!f)
        return L("Will be created in the main folder (vault root). To use a subfolder, select one first.");
    return L("Will be created in: %@", m_ports.vault().relativePath(*f));
}

void SidebarPrompts::newNote()
{
    // The hint is worked out before the dialog opens and stays as it was, even if the selection
    // changes while the prompt is up.
    const auto typed = ask({ L("New note"), targetHint(), L("Name"), QString(), L("Create") });
    if (!typed)
        return;
    // A name with nothing left after trimming creates no note.
    const QString name = trimBlanks(*typed);
    if (!name.isEmpty())
        m_ports.files.createNote(m_ports.files.newItemFolder(), name);
}

void SidebarPrompts::newFolder()
{
    const auto typed = ask({ L("New folder"), targetHint(), L("Folder name"), QString(), L("Create") });
    // Unlike a note's name, the folder's is handed on exactly as typed, even when empty.
    if (typed)
        m_ports.files.createFolder(m_ports.files.newItemFolder(), *typed);
}

void SidebarPrompts::renameItem()
{
    // The pending path is read twice. This first reading only seeds the field; the one after the
    // dialog decides what is renamed, and if the path has been cleared by then, nothing is.
    const auto pending = m_ports.navigation.pendingRenamePath();
    const QString seed = pending ? m_ports.files.renameSeed(*pending) : QString();
    const auto typed = ask({ L("Rename"), QString(), L("New name"), seed, L("Rename") });
    const auto target = m_ports.navigation.pendingRenamePath();
    if (typed && target)
        m_ports.files.renameItem(*target, *typed);
}

// The vault is found by its id; the current name only fills the field.
void SidebarPrompts::renameVault(const QString &id, const QString &currentName)
{
    const auto typed = ask({ L("Rename vault"), QString(), L("Name"), currentName, L("Rename") });
    if (typed)
        m_ports.vaultList.renameVault(id, *typed);
}

} // namespace mirvo
