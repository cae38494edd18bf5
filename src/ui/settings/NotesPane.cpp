/*
 * Builds the pane's sections from top to bottom and binds each control directly to a field of the
 * shared settings copy, so an edit lands there at once. Values go into the controls either before
 * their handler is connected or with signals blocked; only the user's own changes therefore write
 * to the copy. The inbox folder picker is the one list that changes later: a tree change refills
 * it, at once when the pane is visible and otherwise on its next showEvent. The settings copy must
 * outlive the pane, because the handlers write through references and pointers into it.
 */
#include "ui/settings/NotesPane.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileNode.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/SettingsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Depth first, appending a folder before descending into it: "Projects" comes first, then
// "Projects/Old", then the next sibling of "Projects". Files are skipped.
void walk(const QList<FileNode> &nodes, const QString &prefix, QStringList &into)
{
    for (const FileNode &node : nodes) {
        if (!node.isDirectory)
            continue;
        const QString path = prefix.isEmpty() ? node.name : prefix + u'/' + node.name;
        into.append(path);
        // Children that have not been read count as none, so this walk does not itself touch the
        // disk; fillFolders reads them beforehand.
        walk(node.children.value_or(QList<FileNode>()), path, into);
    }
}

// Selects the item holding `value`; none when no item does, so that a value the picker does not
// offer stays as it is instead of being shown as another.
void selectData(QComboBox *box, const QVariant &value)
{
    // Without the blocker, a value missing from the list would set index -1, the handler would
    // read empty data from it, and the stored setting would be overwritten merely by being
    // displayed.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(value));
}

} // namespace

NotesPane::NotesPane(SettingsWorkingCopy &copy, VaultRuntimes &vaults, ArchiveTrash &archive, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_vaults(vaults)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("notesPane"));
    const SettingsForm::Column column = SettingsForm::paneColumn(this);
    buildCapture(column);
    m_dailyFolder = addFolderSection(L("Folder for daily notes"),
        L("YYYY-MM-DD.md; template: Templates/Daily Note.md with {{date}}."), L("Daily notes"),
        m_copy.dailyFolder, column);
    buildWidth(column);
    m_taskNotes = addFolderSection(L("Folder for task notes"),
        L("Task with its own note: \"Title.md\" from Templates/Task.md; the title in the task line becomes a "
          "[[wikilink]]."),
        L("Tasks"), m_copy.taskNotesFolder, column);
    buildTemplates(column);
    column.layout->addStretch(1);

    // The folder list follows the sidebar's tree, also while the window is open. Filling it walks
    // the vault on disk, so while another pane is shown it waits until this one is shown again.
    connect(&m_vaults, &VaultRuntimes::treeChanged, this, [this] {
        if (isVisible())
            fillFolders();
        else
            m_foldersStale = true;
    });
}

// Catches up on tree changes that arrived while the pane was hidden. However many there were, the
// flag leads to a single refill.
void NotesPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_foldersStale) {
        m_foldersStale = false;
        fillFolders();
    }
}

QStringList NotesPane::vaultFolders(const QList<FileNode> &tree)
{
    QStringList folders;
    walk(tree, QString(), folders);
    return folders;
}

// The order matters: fillFolders needs the inbox picker to exist, and followCapture needs it to be
// a row of m_captureRows already, as well as the footer label being set.
void NotesPane::buildCapture(const SettingsForm::Column &column)
{
    // The footer follows the choice (followCapture).
    const SettingsForm::Section section = SettingsForm::section(QString(), QString(), column);
    m_captureFooter = section.footer;
    QWidget *box = section.box;
    m_captureRows = SettingsForm::formRows();

    m_capture = new QComboBox(box);
    m_capture->addItem(L("Today's daily note"), false);
    m_capture->addItem(L("Inbox.md"), true);
    // Selected before the handler is connected, so followCapture does not run while the inbox
    // picker is still null.
    selectData(m_capture, m_copy.captureToInbox);
    connect(m_capture, &QComboBox::currentIndexChanged, this, [this] {
        m_copy.captureToInbox = m_capture->currentData().toBool();
        followCapture();
    });
    m_captureRows->addRow(L("New tasks go into"), m_capture);

    m_inboxFolder = new QComboBox(box);
    m_inboxFolder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_inboxFolder, &QComboBox::currentIndexChanged, this,
        [this] { m_copy.taskFolder = m_inboxFolder->currentData().toString(); });
    m_captureRows->addRow(L("Inbox folder"), m_inboxFolder);
    section.rows->addLayout(m_captureRows);
    fillFolders();
    followCapture();
}

// `field` has to be a member of the settings copy, not a temporary: its address is kept for as
// long as the line edit lives.
QLineEdit *NotesPane::addFolderSection(const QString &header, const QString &footer, const QString &label,
    QString &field, const SettingsForm::Column &column)
{
    const SettingsForm::Section section = SettingsForm::section(header, footer, column);
    QFormLayout *rows = SettingsForm::formRows();
    // Stored as typed; Save trims it and drops a default.
    auto *edit = new QLineEdit(field, section.box);
    // The handler captures a pointer by value. Capturing `field` by value would copy the string,
    // and capturing the parameter by reference would be harder to reason about once this method
    // has returned.
    QString *target = &field;
    connect(edit, &QLineEdit::textChanged, this, [target](const QString &text) { *target = text; });
    rows->addRow(label, edit);
    section.rows->addLayout(rows);
    return edit;
}

// Each entry carries its pixel width as data, with 0 for no limit. A stored width that is not
// offered, such as 900, leaves the picker without a selection and stays in the copy until the user
// picks an entry.
void NotesPane::buildWidth(const SettingsForm::Column &column)
{
    const SettingsForm::Section section = SettingsForm::section(QString(),
        L("The text stays centered; extra window width becomes margin. Wide tables need \"Wide\" or \"Full "
          "window width\"."),
        column);
    QFormLayout *rows = SettingsForm::formRows();
    m_width = new QComboBox(section.box);
    m_width->addItem(L("Narrow (about 70 characters)"), qint64(640));
    m_width->addItem(L("Standard (about 90 characters)"), qint64(800));
    m_width->addItem(L("Wide (about 115 characters)"), qint64(1000));
    m_width->addItem(L("Full window width"), qint64(0));
    selectData(m_width, m_copy.editorMaxWidth);
    connect(m_width, &QComboBox::currentIndexChanged, this,
        [this] { m_copy.editorMaxWidth = m_width->currentData().toLongLong(); });
    rows->addRow(L("Editor line width"), m_width);
    section.rows->addLayout(rows);
}

void NotesPane::buildTemplates(const SettingsForm::Column &column)
{
    const SettingsForm::Section section = SettingsForm::section(
        L("Templates"), L("Templates live in the Templates/ folder in the vault."), column);
    m_templates
        = new QPushButton(SymbolIcons::icon(QStringLiteral("plus"), palette().color(QPalette::ButtonText)),
            L("Create sample templates"), section.box);
    // Acts at once: the templates are files in the vault, not a setting that waits for Save.
    connect(m_templates, &QPushButton::clicked, this, [this] { m_archive.createSampleTemplates(); });
    SettingsForm::addButton(m_templates, *section.rows);
}

// Rebuilds the picker from scratch. The chosen folder is taken from the settings copy, not from
// the picker, so it survives the clearing; if that folder has vanished from the vault, nothing is
// selected and the setting stays.
void NotesPane::fillFolders()
{
    // Clearing the list and adding its first item both change the current index. With signals on,
    // the handler would replace the stored folder with the vault root before the last line could
    // select it again.
    const QSignalBlocker quiet(m_inboxFolder);
    m_inboxFolder->clear();
    m_inboxFolder->addItem(L("(Vault root)"), QString());
    // The sidebar reads a folder's listing only when the folder is opened; the picker offers the
    // whole tree, so the folders below the top level are read here.
    QList<FileNode> tree = m_vaults.rootChildren();
    // `tree` is a copy of the list, so the children read here stay out of the sidebar's own nodes.
    for (FileNode &node : tree) {
        if (node.isDirectory)
            node.children = FileNode::childrenOf(node.path);
    }
    // The path is both the text shown and the data stored, so findData can match it against the
    // setting.
    for (const QString &folder : vaultFolders(tree))
        m_inboxFolder->addItem(folder, folder);
    selectData(m_inboxFolder, m_copy.taskFolder);
}

// Depends only on the copy, so the handler must update captureToInbox before calling it. Hiding
// the row leaves taskFolder alone: switching to the daily note and back brings the same folder up
// again.
void NotesPane::followCapture()
{
    m_captureRows->setRowVisible(m_inboxFolder, m_copy.captureToInbox);
    m_captureFooter->setText(m_copy.captureToInbox ? L("All new tasks collect in one file.")
                                                   : L("Each task lives in the daily note of the day it was "
                                                       "created, under \"## Tasks\". Today and "
                                                       "Inbox merge them together."));
    // The section was created with an empty footer, so the label is shown explicitly once it has
    // text.
    m_captureFooter->show();
}

} // namespace mirvo
