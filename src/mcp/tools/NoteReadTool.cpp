#include "mcp/tools/NoteReadTool.h"

#include "core/config/QuorvelError.h"
#include "core/vault/Vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

namespace mirvo {

namespace {

// Cleaned of "." and "..", with every symbolic link of the existing part resolved.
QString resolved(const QString &path)
{
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(std::filesystem::path(path.toStdString()), ec);
    return ec ? QDir::cleanPath(path) : QDir::cleanPath(QString::fromStdString(p.string()));
}

[[noreturn]] void refuse(const QString &path)
{
    throw QuorvelError(QStringLiteral("Pfad liegt außerhalb des Vaults und wird nicht gelesen: ") + path);
}

bool isMarkdown(const QString &file)
{
    return QFileInfo(file).suffix().compare(u"md", Qt::CaseInsensitive) == 0;
}

} // namespace

NoteReadTool::NoteReadTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("note_read"),
        QStringLiteral(
            "Liefert den vollständigen Markdown-Text einer Notiz. Der Pfad ist relativ zur Vault-Wurzel, "
            "so wie ihn `vault_search`, `vault_structure` und `tasks_list` zurückgeben (z. B. "
            "„Meetings/2026-09/Besprechung.md\")."),
        objectSchema(
            { { QStringLiteral("path"),
                  property("string", QStringLiteral("Pfad relativ zur Vault-Wurzel, mit oder ohne „.md“.")) },
                { QStringLiteral("vault"),
                    property("string",
                        QStringLiteral("Name eines Vaults aus `vault_info`. Ohne Angabe wird in "
                                       "allen gesucht.")) } },
            { QStringLiteral("path") }))
{ }

std::optional<QString> NoteReadTool::resolve(const QString &path, const MCPVault &vault)
{
    // A NUL would cut the path short in the file system and name a different file.
    if (path.contains(QChar(0)))
        refuse(path);

    const QString root = resolved(QDir::cleanPath(vault.root));
    QString candidate = resolved(QDir::cleanPath(vault.root + u'/' + path));
    if (!QFileInfo::exists(candidate) && !isMarkdown(candidate))
        candidate = resolved(candidate + QStringLiteral(".md"));

    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (!candidate.startsWith(prefix))
        refuse(path);
    // Only notes are shown: never the repository, plug-in settings or other hidden files.
    const QStringList parts = candidate.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.startsWith(u'.') || Vault::skipDirs().contains(part))
            refuse(path);
    }
    if (!isMarkdown(candidate))
        refuse(path);

    if (!QFileInfo::exists(candidate))
        return std::nullopt;
    return candidate;
}

QString NoteReadTool::call(const JSONValue::Object &arguments)
{
    const QString *path = nonBlankStringArgument(arguments, "path");
    if (!path)
        throw QuorvelError(QStringLiteral("Parameter „path“ fehlt oder ist leer."));

    for (const MCPVault &vault : mcpVaults(config(), argument(arguments, "vault"))) {
        const auto file = resolve(*path, vault);
        if (!file)
            continue;
        QFile f(*file);
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString content;
        if (f.open(QIODevice::ReadOnly))
            content = decoder.decode(f.readAll());
        if (!f.isOpen() || decoder.hasError() || QFileInfo(*file).isDir())
            throw QuorvelError(QStringLiteral("Notiz ist nicht als UTF-8-Text lesbar: ") + *path);
        const JSONValue::Object result {
            { QStringLiteral("vault"), vault.name },
            { QStringLiteral("note"), relativePath(*file, vault) },
            { QStringLiteral("content"), content },
        };
        return JSONValue(result).prettyPrinted();
    }
    throw QuorvelError(QStringLiteral("Notiz nicht gefunden: ") + *path);
}

} // namespace mirvo
