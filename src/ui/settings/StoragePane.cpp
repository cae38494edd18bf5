/*
 * Lists the vaults of the working copy, one section each, above a section with the button that
 * adds one. Edits of the name and the shared switch go straight into the copy and leave the
 * sections standing, whereas adding or removing a vault changes the list and rebuilds them all.
 * Handlers know their vault by its id and look it up anew each time, because positions shift.
 * Nothing here writes the configuration; the settings window does that on Save.
 */
#include "ui/settings/StoragePane.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "core/sidebar/VaultBadge.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/PathLabel.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Runs a modal folder dialog; cancelling it or ending without a selection gives no value, which
// addVault takes as nothing to do.
std::optional<QString> chooseFolder(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, L("Choose"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

// An empty chooser is replaced by the folder dialog above, so addVault can call it without a
// check.
StoragePane::StoragePane(SettingsWorkingCopy &copy, FolderChooser chooser, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_chooser(chooser ? std::move(chooser) : FolderChooser(chooseFolder))
{
    setObjectName(QStringLiteral("storagePane"));
    const SettingsForm::Column pane = SettingsForm::paneColumn(this);
    // The vaults have a container of their own, so rebuilt sections are appended inside it and
    // stay above the adding section.
    auto *vaults = new QWidget(pane.content);
    m_vaultColumn = new QVBoxLayout(vaults);
    m_vaultColumn->setContentsMargins(0, 0, 0, 0);
    m_vaultColumn->setSpacing(pane.layout->spacing());
    pane.layout->addWidget(vaults);

    const SettingsForm::Section adding = SettingsForm::section(QString(), pane.layout, pane.content);
    m_add = new QPushButton(SymbolIcons::icon(QStringLiteral("plus"), palette().color(QPalette::ButtonText)),
        L("Add vault…"), adding.widget);
    // Enter must not press this button just because it has the focus; in a dialog it would
    // otherwise become the default button in place of Save.
    m_add->setAutoDefault(false);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    adding.rows->addLayout(addRow);
    SettingsForm::setFooter(adding,
        L("A vault is a folder of Markdown files. Category (local/cloud) and service are detected "
          "automatically; for a folder you share with others, use the Shared toggle. The first vault is the "
          "primary one (target for daily notes, task inbox). Changes take effect with Save."));
    connect(m_add, &QPushButton::clicked, this, &StoragePane::addVault);
    pane.layout->addStretch(1);
    rebuild();
}

// Deletes the section widgets at once, with their controls and connections, so it must not run
// directly from a signal of a control inside a section. The add button lies outside them and may
// call it. Names typed so far survive, as they are already in the copy.
void StoragePane::rebuild()
{
    for (const VaultSection &section : std::as_const(m_sections))
        delete section.section;
    m_sections.clear();
    for (int i = 0; i < m_copy.vaultList.size(); ++i)
        m_sections.append(buildSection(i));
}

StoragePane::VaultSection StoragePane::buildSection(int index)
{
    // This reference is good for the build alone, since a later change of the list can move the
    // entries; the handlers therefore capture the id.
    const VaultConfig &vault = m_copy.vaultList.at(index);
    const QString id = vault.id;
    // The first vault in the list is the primary one; no flag is stored for it.
    const bool primary = id == m_copy.vaultList.first().id;
    const SettingsForm::Section form
        = SettingsForm::section(primary ? L("Vault (primary)") : L("Vault"), m_vaultColumn, this);
    VaultSection section;
    section.id = id;
    section.section = form.widget;
    // The cast holds because SettingsForm::section creates its widget as a SettingsSection.
    section.header = static_cast<SettingsSection *>(form.widget)->headerLabel();
    QWidget *box = form.rows->parentWidget();

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(PlainText::label(L("Name"), box));
    section.name = new QLineEdit(vault.name, box);
    section.name->setAccessibleName(L("Name"));
    nameRow->addWidget(section.name, 1);
    form.rows->addLayout(nameRow);
    connect(section.name, &QLineEdit::textChanged, this, [this, id](const QString &text) {
        for (VaultConfig &entry : m_copy.vaultList) {
            if (entry.id == id)
                entry.name = text;
        }
    });

    // Created blank; showBadge fills in symbol and text at the end.
    section.badge = SettingsForm::symbolLine(QString(), SettingsForm::secondary(box), QString(), box);
    form.rows->addWidget(section.badge);
    section.path = new PathLabel(vault.path, 2, box);
    form.rows->addWidget(section.path);

    auto *sharedRow = new QHBoxLayout;
    auto *sharedLabel = PlainText::label(L("Treat as shared"), box);
    sharedRow->addWidget(sharedLabel, 1);
    section.shared = new ToggleSwitch(box);
    section.shared->setAccessibleName(sharedLabel->text());
    // Set before the connection below, so building the section does not count as a change by the
    // user.
    section.shared->setChecked(vault.manualShared);
    sharedRow->addWidget(section.shared);
    form.rows->addLayout(sharedRow);
    connect(section.shared, &ToggleSwitch::toggled, this, [this, id](bool on) {
        for (VaultConfig &entry : m_copy.vaultList) {
            if (entry.id == id)
                entry.manualShared = on;
        }
        // The switch affects what the badge says, so the badge is redrawn in place without a
        // rebuild, which would delete the switch while it is still sending its signal.
        for (const VaultSection &shown : std::as_const(m_sections)) {
            if (shown.id == id)
                showBadge(shown);
        }
    });

    // The last vault has no remove button, so the list cannot be emptied from here.
    if (m_copy.vaultList.size() >= 2) {
        section.remove = new QPushButton(
            SymbolIcons::icon(QStringLiteral("trash"), Brand::coral()), L("Remove vault"), box);
        section.remove->setAutoDefault(false);
        QPalette red = section.remove->palette();
        red.setColor(QPalette::ButtonText, Brand::coral());
        section.remove->setPalette(red);
        auto *removeRow = new QHBoxLayout;
        removeRow->addWidget(section.remove);
        removeRow->addStretch(1);
        form.rows->addLayout(removeRow);
        // Queued: the button goes with the section it sits in.
        connect(
            section.remove, &QPushButton::clicked, this, [this, id] { removeVault(id); },
            Qt::QueuedConnection);
    }
    // Passed directly, because the section joins m_sections only after this function returns.
    showBadge(section);
    return section;
}

// Detects the badge from the copy's current path and switch, not from what the widgets show; a
// section whose vault is no longer listed keeps its badge.
void StoragePane::showBadge(const VaultSection &section) const
{
    const auto entry = std::find_if(m_copy.vaultList.cbegin(), m_copy.vaultList.cend(),
        [&section](const VaultConfig &v) { return v.id == section.id; });
    if (entry == m_copy.vaultList.cend())
        return;
    const VaultBadge badge = VaultBadge::detect(entry->path, entry->manualShared);
    SettingsForm::setSymbolLine(
        section.badge, badge.symbol(), SettingsForm::secondary(section.badge), badge.label());
}

// The rebuild also renews what depends on position and count: of two vaults A and B, removing A
// leaves B as the primary one, now without a remove button.
void StoragePane::removeVault(const QString &id)
{
    m_copy.vaultList.removeIf([&id](const VaultConfig &v) { return v.id == id; });
    rebuild();
}

void StoragePane::addVault()
{
    const std::optional<QString> chosen = m_chooser(window());
    if (!chosen || chosen->isEmpty())
        return;
    const QString &path = *chosen;
    // The same text only: a folder reached by another spelling is listed again.
    if (std::any_of(m_copy.vaultList.cbegin(), m_copy.vaultList.cend(),
            [&path](const VaultConfig &v) { return v.path == path; }))
        return;
    VaultConfig entry;
    // A fresh id ties the section's handlers to this entry, even if another vault has the same
    // name.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    entry.path = path;
    entry.name = VaultConfig::recommendedName(path);
    // Appended at the end, so an existing primary vault stays first; in an empty list the new one
    // becomes primary.
    m_copy.vaultList.append(entry);
    rebuild();
}

} // namespace mirvo
