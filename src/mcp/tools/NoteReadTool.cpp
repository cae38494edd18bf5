/*
 * Looks a note up by its relative path in the chosen vaults and returns its text as JSON with the
 * vault's name and the note's path. Resolving has three outcomes that steer the search: a file
 * ends it, no file moves on to the next vault, and a refused path throws.
 */
#include "mcp/tools/NoteReadTool.h"

#include "core/config/QuorvelError.h"

namespace mirvo {

namespace {

[[noreturn]] void refuse(const QString &path)
{
    throw QuorvelError(QStringLiteral("Pfad liegt außerhalb des Vaults und wird nicht gelesen: ") + path);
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

// Keeps "refused" apart from "not there": the caller may go on to another vault after an empty
// result, but an exception ends the whole lookup.
std::optional<QString> NoteReadTool::resolve(const QString &path, const MCPVault &vault)
{
    const auto candidate = notePath(vault, path, true);
    if (!candidate)
        refuse(path);
    if (!isNoteFile(*candidate))
        return std::nullopt;
    return candidate;
}

QString NoteReadTool::call(const JSONValue::Object &arguments)
{
    const QString *path = nonBlankStringArgument(arguments, "path");
    if (!path)
        throw QuorvelError(QStringLiteral("Parameter „path“ fehlt oder ist leer."));

    // Vaults are tried in order and the first that has the file wins, even if a later one holds a
    // note at the same path.
    for (const MCPVault &vault : mcpVaults(config(), argument(arguments, "vault"))) {
        const auto file = resolve(*path, vault);
        if (!file)
            continue;
        const auto content = readUtf8(*file);
        // A file that exists but cannot be read as UTF-8 ends the search here, rather than letting
        // a later vault's note of the same path answer in its place.
        if (!content)
            throw QuorvelError(QStringLiteral("Notiz ist nicht als UTF-8-Text lesbar: ") + *path);
        const JSONValue::Object result {
            { QStringLiteral("vault"), vault.name },
            { QStringLiteral("note"), relativePath(*file, vault) },
            { QStringLiteral("content"), *content },
        };
        return JSONValue(result).prettyPrinted();
    }
    throw QuorvelError(QStringLiteral("Notiz nicht gefunden: ") + *path);
}

} // namespace mirvo
