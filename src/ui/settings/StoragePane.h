#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mirvo {

class PathLabel;
class ToggleSwitch;
struct SettingsWorkingCopy;

// The settings window's pane "Storage": the vaults: their names, whether each counts as shared, adding and
// removing; the first is the primary one. Its controls edit the window's copy of the settings, which only
// Save writes.
class StoragePane : public QWidget
{
    Q_OBJECT
public:
    // Asks for a folder and hands back its path, or none for Cancel.
    using FolderChooser = std::function<std::optional<QString>(QWidget *parent)>;

    // The folder question is `chooser`'s where given, else a folder dialog.
    explicit StoragePane(SettingsWorkingCopy &copy, FolderChooser chooser = {}, QWidget *parent = nullptr);

    // One vault's section, in list order.
    struct VaultSection
    {
        QString id;
        QWidget *section = nullptr;
        QLabel *header = nullptr;
        QLineEdit *name = nullptr;
        QWidget *badge = nullptr; // a SettingsForm symbol line
        PathLabel *path = nullptr;
        ToggleSwitch *shared = nullptr;
        QPushButton *remove = nullptr; // none while only one vault is listed
    };
    const QList<VaultSection> &vaultSections() const { return m_sections; }
    QPushButton *addButton() const { return m_add; }

    // Asks for a folder and lists it as a new vault unless a vault has exactly that path.
    void addVault();

private:
    void rebuild();
    VaultSection buildSection(int index);
    void showBadge(const VaultSection &section) const;
    void removeVault(const QString &id);

    SettingsWorkingCopy &m_copy;
    FolderChooser m_chooser;
    QVBoxLayout *m_vaultColumn = nullptr;
    QList<VaultSection> m_sections;
    QPushButton *m_add = nullptr;
};

} // namespace mirvo
