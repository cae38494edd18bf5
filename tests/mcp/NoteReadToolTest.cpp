/*
 * Runs the note reading tool against two temporary vaults surrounded by files it must refuse, and
 * compares either the JSON answer or the exact error text. The fixture builds the folders and
 * links, its tool() configures vaults A and B over them, and callTool passes each row's arguments
 * through. The rows separate three results: a note that is read, one that is not found, and a path
 * that is refused. The order of the vaults matters, because the first one holding the note
 * answers.
 */
#include "mcp/tools/NoteReadTool.h"
#include "VaultFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The requested path follows this text exactly as it was given. The message also covers files that
// lie inside the vault but are not offered as notes, such as hidden ones or "liste.txt".
const char *kOutside = "Pfad liegt außerhalb des Vaults und wird nicht gelesen: ";

// Two vaults and things around them worth reaching for.
class NoteReadFixture : public VaultFixture
{
public:
    // Lays out the files first and the links after them. Each entry serves a row below, so
    // renaming one here means changing the row too.
    NoteReadFixture()
    {
        write(QStringLiteral("A/Meetings/2026-09/Besprechung.md"), "---\ntitel: x\n---\n# Besprechung\n");
        // The same name with different content in both vaults, so the answer shows which vault was
        // read.
        write(QStringLiteral("A/Beide.md"), "aus A");
        write(QStringLiteral("B/Beide.md"), "aus B");
        // Would be found if "Notiz.MD" were extended by ".md"; the row expects that it is not.
        write(QStringLiteral("A/Notiz.MD.md"), "doppelt");
        // The bytes \xff\xfe cannot occur in UTF-8, so the file exists but is not readable as
        // text.
        write(QStringLiteral("A/Kaputt.md"), "\xff\xfe kein UTF-8");
        write(QStringLiteral("A/liste.txt"), "kein Markdown");
        write(QStringLiteral("A/.git/config"), "[remote]");
        write(QStringLiteral("A/.obsidian/workspace.md"), "intern");
        write(QStringLiteral("A/node_modules/pkg/readme.md"), "fremd");
        write(QStringLiteral("A/Sub/.env"), "GEHEIM=1");
        // A folder with a note's name in A and a real note of that name in B, to see whether the
        // search goes on past the folder.
        folder(QStringLiteral("A/Ordner.md"));
        write(QStringLiteral("B/Ordner.md"), "aus B");
        write(QStringLiteral("A/LIESMICH"), "ohne Endung");
        write(QStringLiteral("Draussen/geheim.md"), "geheim");
        // The folder's name begins with "A", so a check that compares only the beginning of the
        // path would take it for a part of vault A.
        write(QStringLiteral("AB/nachbar.md"), "nebenan");
        // Four links: a folder outside, a file outside, a note inside the same vault, and a target
        // outside that does not exist. The first argument is the target, the second the place of
        // the link.
        link(path(QStringLiteral("Draussen")), QStringLiteral("A/Tunnel"));
        link(path(QStringLiteral("Draussen/geheim.md")), QStringLiteral("A/flucht.md"));
        link(path(QStringLiteral("A/Beide.md")), QStringLiteral("A/intern.md"));
        link(path(QStringLiteral("Draussen/fehlt.md")), QStringLiteral("A/weg.md"));
    }

    NoteReadTool tool() const
    {
        // A comes before B, and this order decides which vault answers when no vault is named.
        return NoteReadTool(config({ { QStringLiteral("A"), path(QStringLiteral("A")) },
            { QStringLiteral("B"), path(QStringLiteral("B")) } }));
    }
};

// The three keys of a successful read. The note is the path below the vault with its extension,
// also when the request left it out.
JSONValue answer(const char *vault, const char *note, const char *content)
{
    return JSONValue::Object { { "vault", vault }, { "note", note }, { "content", content } };
}

} // namespace

struct ReadRow
{
    const char *name;
    friend void PrintTo(const ReadRow &row, std::ostream *os) { *os << row.name; }
    const char *arguments;
    // Holds either a JSON answer or an error text; the rows fill it from answer() or from a
    // string.
    Outcome outcome;
};

class NoteRead : public testing::TestWithParam<ReadRow>
{
};

TEST_P(NoteRead, ReadsNotesInsideTheVaultOnly)
{
    // Built anew for every row, with all files and links, so no row depends on another.
    NoteReadFixture f;
    NoteReadTool tool = f.tool();
    const auto outcome = callTool(tool, GetParam().arguments);
    // Adds the outcome in readable form to the failure message.
    EXPECT_EQ(outcome, GetParam().outcome) << show(outcome);
}

// Links are followed before the place is judged: intern.md is answered as Beide.md, while a link
// leading out is refused even if its target is missing. "/etc/passwd" is looked up below the vault
// and is therefore not found, not refused. A path leading out gets the same message whether or not
// the file exists, as dotDotMissing shows. In the nul row the part before the NUL names a real
// note; the whole string counts, so it is refused.
INSTANTIATE_TEST_SUITE_P(Rows, NoteRead,
    testing::Values(
        ReadRow { "withExtension", R"({"path":"Meetings/2026-09/Besprechung.md"})",
            answer("A", "Meetings/2026-09/Besprechung.md", "---\ntitel: x\n---\n# Besprechung\n") },
        ReadRow { "withoutExtension", R"({"path":"Meetings/2026-09/Besprechung"})",
            answer("A", "Meetings/2026-09/Besprechung.md", "---\ntitel: x\n---\n# Besprechung\n") },
        ReadRow { "firstVaultWins", R"({"path":"Beide.md"})", answer("A", "Beide.md", "aus A") },
        ReadRow { "chosenVault", R"({"path":"Beide","vault":"b"})", answer("B", "Beide.md", "aus B") },
        ReadRow { "linkInsideTheVault", R"({"path":"intern.md"})", answer("A", "Beide.md", "aus A") },
        ReadRow { "capitalExtensionNotExtended", R"({"path":"Notiz.MD"})",
            QStringLiteral("Notiz nicht gefunden: Notiz.MD") },
        ReadRow { "missing", R"({"path":"Nichts"})", QStringLiteral("Notiz nicht gefunden: Nichts") },
        ReadRow { "absolutePathStaysInside", R"({"path":"/etc/passwd"})",
            QStringLiteral("Notiz nicht gefunden: /etc/passwd") },
        ReadRow { "notUtf8", R"({"path":"Kaputt.md"})",
            QStringLiteral("Notiz ist nicht als UTF-8-Text lesbar: Kaputt.md") },
        // A folder is no note: the next vault may hold the note of that name.
        ReadRow { "folderNamedLikeANote", R"({"path":"Ordner.md"})", answer("B", "Ordner.md", "aus B") },
        ReadRow { "folderInTheChosenVault", R"({"path":"Ordner.md","vault":"A"})",
            QStringLiteral("Notiz nicht gefunden: Ordner.md") },
        ReadRow { "folder", R"({"path":"Meetings"})", QStringLiteral("Notiz nicht gefunden: Meetings") },
        ReadRow { "folderWithSlash", R"({"path":"Meetings/2026-09/"})",
            QStringLiteral("Notiz nicht gefunden: Meetings/2026-09/") },
        ReadRow { "theVaultItself", R"({"path":"."})", QStringLiteral("Notiz nicht gefunden: .") },
        ReadRow { "fileWithoutExtension", R"({"path":"LIESMICH"})",
            QStringLiteral("Notiz nicht gefunden: LIESMICH") },
        ReadRow { "blankPath", R"({"path":" \t"})", QStringLiteral("Parameter „path“ fehlt oder ist leer.") },
        ReadRow { "numberPath", R"({"path":3})", QStringLiteral("Parameter „path“ fehlt oder ist leer.") },
        ReadRow { "unknownVault", R"({"path":"Beide","vault":"C"})",
            QStringLiteral("Vault „C“ gibt es nicht. Vorhanden: A, B") },
        ReadRow {
            "dotDot", R"({"path":"../Draussen/geheim.md"})", QString(kOutside) + "../Draussen/geheim.md" },
        ReadRow { "dotDotMissing", R"({"path":"../../gibtsnicht"})", QString(kOutside) + "../../gibtsnicht" },
        ReadRow { "siblingFolder", R"({"path":"../AB/nachbar.md"})", QString(kOutside) + "../AB/nachbar.md" },
        ReadRow { "linkedFolder", R"({"path":"Tunnel/geheim.md"})", QString(kOutside) + "Tunnel/geheim.md" },
        ReadRow { "linkedFile", R"({"path":"flucht"})", QString(kOutside) + "flucht" },
        // Written through, it would create the file outside.
        ReadRow { "linkToNothingOutside", R"({"path":"weg.md"})", QString(kOutside) + "weg.md" },
        ReadRow { "linkToNothingOutsideWithoutExtension", R"({"path":"weg"})", QString(kOutside) + "weg" },
        ReadRow { "gitConfig", R"({"path":".git/config"})", QString(kOutside) + ".git/config" },
        ReadRow { "hiddenMarkdown", R"({"path":".obsidian/workspace.md"})",
            QString(kOutside) + ".obsidian/workspace.md" },
        ReadRow { "toolFolder", R"({"path":"node_modules/pkg/readme.md"})",
            QString(kOutside) + "node_modules/pkg/readme.md" },
        ReadRow { "dotEnv", R"({"path":"Sub/.env"})", QString(kOutside) + "Sub/.env" },
        ReadRow { "otherExtension", R"({"path":"liste.txt"})", QString(kOutside) + "liste.txt" },
        ReadRow { "nul", R"({"path":"Beide.md\u0000.txt"})",
            QString(kOutside) + QStringLiteral("Beide.md") + QChar(0) + ".txt" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NoteReadTool, SchemaRequiresThePath)
{
    // An empty configuration is enough, since the schema names no vault and is the same for every
    // setup.
    NoteReadTool tool(Config {});
    // Compared as parsed values, so key order plays no part. Only the path is required; without a
    // vault all of them are searched, and unknown parameters are ruled out by
    // additionalProperties.
    EXPECT_EQ(tool.inputSchema(),
        json(
            R"({"additionalProperties":false,"properties":{)"
            R"("path":{"description":"Pfad relativ zur Vault-Wurzel, mit oder ohne „.md“.","type":"string"},)"
            R"("vault":{"description":"Name eines Vaults aus `vault_info`. Ohne Angabe wird in allen gesucht.",)"
            R"("type":"string"}},"required":["path"],"type":"object"})"));
}
