/*
 * Searches the vaults one after another, note by note and line by line, and returns the matching
 * lines as JSON together with the number of notes gone through. The arguments are settled first: a
 * missing or blank term throws, and the limit is brought into range. The limit counts over all
 * vaults together, so an early vault with many hits can leave later ones unsearched. Nothing is
 * kept between calls.
 */
#include "mcp/tools/VaultSearchTool.h"

#include "core/config/QuorvelError.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultBoundary.h"
#include "mcp/MCPVault.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace mirvo {

VaultSearchTool::VaultSearchTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("vault_search"),
        QStringLiteral(
            "Durchsucht die Markdown-Notizen nach einem Begriff und liefert die Fundstellen mit "
            "Notizpfad, Zeilennummer und der gefundenen Zeile. Groß-/Kleinschreibung wird ignoriert. Für "
            "den vollständigen Text einer gefundenen Notiz danach `note_read` mit dem gelieferten Pfad "
            "aufrufen."),
        objectSchema(
            { { QStringLiteral("query"),
                  property("string", QStringLiteral("Suchbegriff (Teilzeichenkette, ohne Platzhalter).")) },
                { QStringLiteral("limit"),
                    property(
                        "integer", QStringLiteral("Höchstzahl der Fundstellen (Standard 20, max. 200).")) },
                { QStringLiteral("vault"),
                    property("string",
                        QStringLiteral(
                            "Name eines Vaults aus `vault_info`. Ohne Angabe werden alle durchsucht.")) } },
            { QStringLiteral("query") }))
{ }

int VaultSearchTool::limit(const JSONValue *argument)
{
    double wanted = defaultLimit;
    // The integer reading is tried first; 2.9 has to go through the double and becomes 2, while a
    // missing argument or a text keeps the default.
    if (argument && argument->asInt())
        wanted = double(*argument->asInt());
    else if (argument && argument->asDouble())
        wanted = std::trunc(*argument->asDouble());
    // Compared as a double first, so that no huge number is converted to an int.
    if (!(wanted >= 1))
        return 1;
    // Larger requests are lowered without an error: 5000 gives 200, just as 0 or -3 gave 1 above.
    if (wanted > maxLimit)
        return maxLimit;
    return int(wanted);
}

QString VaultSearchTool::hitText(QStringView line)
{
    // Trimmed before counting, so that indentation does not use up the allowed length.
    const QString text = trimBlanks(line);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at >= 0; at = graphemes.toNextBoundary()) {
        // The boundary reached here is the end of the last permitted character, so the cut never
        // splits an emoji or a letter with combining marks. A text of exactly 300 characters ends
        // at this boundary and is returned whole; with 301 the first 300 are kept and the ellipsis
        // is added.
        if (++count == maxHitCharacters)
            return at == text.size() ? text : text.left(at) + QStringLiteral(" …");
    }
    return text;
}

QString VaultSearchTool::call(const JSONValue::Object &arguments)
{
    const QString *query = nonBlankStringArgument(arguments, "query");
    if (!query)
        throw QuorvelError(QStringLiteral("Parameter „query“ fehlt oder ist leer."));
    const int max = limit(argument(arguments, "limit"));
    const QList<MCPVault> vaults = mcpVaults(config(), argument(arguments, "vault"));

    JSONValue::Array hits;
    int searched = 0;
    bool cut = false;
    for (const MCPVault &vault : vaults) {
        // A vault whose files cannot be listed counts as one without notes, so the search goes on
        // with the next vault.
        const QList<Vault::ListedFile> files
            = Vault::files(vault.root, { QStringLiteral("md") }).value_or(QList<Vault::ListedFile> {});
        const VaultBoundary boundary(vault.root);
        for (const Vault::ListedFile &listed : files) {
            const QString &file = listed.path;
            // A note whose link leads out of the vault is neither read nor counted.
            if (!boundary.holdsListed(file))
                continue;
            // Counted before reading, so a note that cannot be read as text is included in the
            // number.
            ++searched;
            const auto text = readUtf8(file);
            // Most notes do not hold the term at all; those are passed over without splitting.
            if (!text || !text->contains(*query, Qt::CaseInsensitive))
                continue;
            // Line numbers start at 1, and lines without the term are counted as well, so the
            // number is the position in the file.
            int lineNumber = 0;
            for (const QStringView line : QStringTokenizer(*text, u'\n')) {
                ++lineNumber;
                if (!line.contains(*query, Qt::CaseInsensitive))
                    continue;
                // Tested before appending, so the mark is set only when there is one more hit than
                // allowed. With a limit of 20, exactly 20 hits come back without the note; a 21st
                // matching line sets it and ends all three loops. A line holding the term several
                // times is one hit.
                if (hits.size() == max) {
                    cut = true;
                    break;
                }
                hits.append(JSONValue::Object { { QStringLiteral("vault"), vault.name },
                    { QStringLiteral("note"), relativePath(file, vault) },
                    { QStringLiteral("line"), lineNumber }, { QStringLiteral("text"), hitText(line) } });
            }
            if (cut)
                break;
        }
        if (cut)
            break;
    }

    JSONValue::Object result {
        { QStringLiteral("query"), *query },
        { QStringLiteral("hits"), hits },
        { QStringLiteral("searchedNotes"), searched },
    };
    // After a cut, the number of searched notes reaches only as far as the note where the search
    // stopped.
    if (cut) {
        result.insert(QStringLiteral("note"),
            QStringLiteral("Bei ") + QString::number(max)
                + QStringLiteral(" Fundstellen abgeschnitten — „limit“ erhöhen "
                                 "oder genauer suchen."));
    }
    return JSONValue(result).prettyPrinted();
}

} // namespace mirvo
