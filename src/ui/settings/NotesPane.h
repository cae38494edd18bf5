#pragma once

#include "ui/settings/SettingsForm.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mirvo {

class ArchiveTrash;
class VaultRuntimes;
struct FileNode;
struct SettingsWorkingCopy;

// The settings window's pane "Notes": where new tasks go, the daily-note and task-note folders, the editor's
// line width and the sample templates. Its controls edit the window's copy of the settings, which only Save
// writes; only the templates are written at once.
class NotesPane : public QWidget
{
    Q_OBJECT
public:
    // The folders come from the primary vault's tree in `vaults`; the templates are written by `archive`.
    NotesPane(
        SettingsWorkingCopy &copy, VaultRuntimes &vaults, ArchiveTrash &archive, QWidget *parent = nullptr);

    // The folders the inbox may live in, as vault-relative paths: every folder of the tree, each
    // directly before its subfolders, siblings in the tree's order.
    static QStringList vaultFolders(const QList<FileNode> &tree);

    QComboBox *captureBox() const { return m_capture; }
    QLabel *captureFooter() const { return m_captureFooter; }
    // Shown, with its label, only while the inbox is chosen.
    QComboBox *inboxFolderBox() const { return m_inboxFolder; }
    QLineEdit *dailyFolderEdit() const { return m_dailyFolder; }
    QComboBox *widthBox() const { return m_width; }
    QLineEdit *taskNotesEdit() const { return m_taskNotes; }
    QPushButton *templatesButton() const { return m_templates; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCapture(const SettingsForm::Column &column);
    // A section of one folder field that edits `field` as typed.
    QLineEdit *addFolderSection(const QString &header, const QString &footer, const QString &label,
        QString &field, const SettingsForm::Column &column);
    void buildWidth(const SettingsForm::Column &column);
    void buildTemplates(const SettingsForm::Column &column);
    // Lists the primary vault's folders again, keeping the chosen one.
    void fillFolders();
    // Shows the inbox picker and the footer that go with the capture choice.
    void followCapture();

    SettingsWorkingCopy &m_copy;
    VaultRuntimes &m_vaults;
    ArchiveTrash &m_archive;
    QComboBox *m_capture = nullptr;
    QLabel *m_captureFooter = nullptr;
    QFormLayout *m_captureRows = nullptr;
    QComboBox *m_inboxFolder = nullptr;
    QLineEdit *m_dailyFolder = nullptr;
    QComboBox *m_width = nullptr;
    QLineEdit *m_taskNotes = nullptr;
    QPushButton *m_templates = nullptr;
    // The tree changed while the pane was out of sight.
    bool m_foldersStale = false;
};

} // namespace mirvo
