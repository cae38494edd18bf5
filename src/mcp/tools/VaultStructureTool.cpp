#include "mcp/tools/VaultStructureTool.h"

#include "core/vault/Vault.h"
#include "core/vault/VaultBoundary.h"
#include "mcp/MCPVault.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

VaultStructureTool::VaultStructureTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("vault_structure"),
        QStringLiteral("Liefert die Ordnerstruktur mit den enthaltenen Notizen als Baum. Nützlich, um "
                       "sich zu orientieren, bevor gezielt gesucht oder gelesen wird."),
        objectSchema({ { QStringLiteral("vault"),
            property("string",
                QStringLiteral("Name eines Vaults aus `vault_info`. Ohne "
                               "Angabe kommen alle.")) } }))
{ }

QString VaultStructureTool::call(const JSONValue::Object &arguments)
{
    JSONValue::Array vaults;
    for (const MCPVault &vault : mcpVaults(config(), argument(arguments, "vault"))) {
        vaults.append(JSONValue::Object { { QStringLiteral("name"), vault.name },
            { QStringLiteral("tree"), tree(vault.root, VaultBoundary(vault.root)) } });
    }
    return JSONValue(JSONValue::Object { { QStringLiteral("vaults"), vaults } }).prettyPrinted();
}

JSONValue VaultStructureTool::tree(const QString &folder, const VaultBoundary &boundary)
{
    // Hidden entries are left out by not asking for them; broken links still come as files.
    QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    // Plain code point order of the composed names: upper case before lower case, no locale.
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QList<uint> ka = a.fileName().normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> kb = b.fileName().normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
    });

    JSONValue::Object folders;
    JSONValue::Array notes;
    for (const QFileInfo &entry : entries) {
        // A link to a folder is not walked: it may lead out of the vault or round in a circle.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!Vault::skipDirs().contains(entry.fileName()))
                folders.insert(entry.fileName(), tree(entry.filePath(), boundary));
        } else if (entry.suffix().compare(u"md", Qt::CaseInsensitive) == 0
            && (!entry.isSymLink() || boundary.holds(entry.filePath()))) {
            notes.append(entry.fileName());
        }
    }

    JSONValue::Object node;
    if (!folders.isEmpty())
        node.insert(QStringLiteral("folders"), folders);
    if (!notes.isEmpty())
        node.insert(QStringLiteral("notes"), notes);
    return node;
}

} // namespace mirvo
