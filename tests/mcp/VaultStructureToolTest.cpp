/*
 * Checks the folder tree that the structure tool returns for each vault. Both tests lay out files
 * with VaultFixture, run the tool through callTool and compare the whole Outcome, so an extra or
 * misplaced entry fails as surely as a missing one.
 */
#include "mcp/tools/VaultStructureTool.h"
#include "VaultFixture.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

TEST(VaultStructureTool, ListsVisibleFoldersAndNotesInCodePointOrder)
{
    VaultFixture f;
    // Bilder stays in the tree although its picture is not listed, and Ordner.md counts as a
    // folder despite its ending. Capitals sort first: B.md and Zeta.md come before a.md.
    for (const char *note : { "V/b.md", "V/B.md", "V/a.md", "V/Zeta.md", "V/c.MD", "V/.versteckt.md",
             "V/Bilder/x.png", "V/node_modules/n.md", "V/.obsidian/o.md", "V/Ordner.md/innen.txt",
             "V/Sub/n.md", "V/Sub/node_modules/deep/y.md", "V/Sub/.git/HEAD.md", "V/bild.png" })
        f.write(QString::fromUtf8(note), "x");
    f.folder(QStringLiteral("V/Leer"));
    f.write(QStringLiteral("Draussen/geheim.md"), "x");
    // Links to a folder or a note outside the vault are left out, and so is Kreis, which would
    // lead back to the root without end. The link to a.md, a note inside, is listed.
    f.link(f.path(QStringLiteral("Draussen")), QStringLiteral("V/Verweis"));
    f.link(f.path(QStringLiteral("Draussen/geheim.md")), QStringLiteral("V/verweis.md"));
    f.link(f.path(QStringLiteral("V")), QStringLiteral("V/Sub/Kreis"));
    f.link(f.path(QStringLiteral("V/a.md")), QStringLiteral("V/auch.md"));

    VaultStructureTool tool(VaultFixture::config({ { QStringLiteral("V"), f.path(QStringLiteral("V")) } }));
    const auto expected = json(R"({"vaults":[{"name":"V","tree":{)"
                               R"("folders":{"Bilder":{},"Leer":{},"Ordner.md":{},"Sub":{"notes":["n.md"]}},)"
                               R"("notes":["B.md","Zeta.md","a.md","auch.md","b.md","c.MD"]}}]})");
    const auto outcome = callTool(tool);
    EXPECT_EQ(outcome, Outcome(expected)) << show(outcome);
}

TEST(VaultStructureTool, EmptyVaultAndVaultChoice)
{
    // Weg is configured but never created, so it is missing from the trees and from the names
    // offered in the error. An empty vault has neither "folders" nor "notes".
    VaultFixture f;
    f.folder(QStringLiteral("Eins"));
    f.write(QStringLiteral("Zwei/n.md"), "x");
    VaultStructureTool tool(VaultFixture::config({ { QStringLiteral("Eins"), f.path(QStringLiteral("Eins")) },
        { QStringLiteral("Zwei"), f.path(QStringLiteral("Zwei")) },
        { QStringLiteral("Weg"), f.path(QStringLiteral("Weg")) } }));
    EXPECT_EQ(callTool(tool),
        Outcome(json(R"({"vaults":[{"name":"Eins","tree":{}},)"
                     R"({"name":"Zwei","tree":{"notes":["n.md"]}}]})")));
    EXPECT_EQ(callTool(tool, R"({"vault":"zwei"})"),
        Outcome(json(R"({"vaults":[{"name":"Zwei","tree":{"notes":["n.md"]}}]})")));
    EXPECT_EQ(callTool(tool, R"({"vault":"Weg"})"),
        Outcome(QStringLiteral("Vault „Weg“ gibt es nicht. Vorhanden: Eins, Zwei")));
}
