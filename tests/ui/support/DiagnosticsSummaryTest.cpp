/*
 * Builds a temporary home with two vaults, two calendar accounts, one helper and two model files,
 * then compares whole sections of the diagnostics summary with exact text. The notes and calendars
 * are written before the rig starts, because the index counts come from that start. The
 * reachability probe is replaced only afterwards, so what is indexed and what is on disk can
 * differ. `section` cuts one block out of the summary for each comparison.
 */
#include "ui/support/DiagnosticsSummary.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/support/Diagnostics.h"
#include "ui/support/DiagnosticsRig.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using test::DiagnosticsRig;

namespace {

// The lines of one "## " section, without its header.
QStringList section(const QString &summary, const QString &header)
{
    // A section runs from its header to the next blank line or the end of the text. The header
    // must be a whole line, since indexOf on a list compares complete entries.
    QStringList lines = summary.split(u'\n');
    const qsizetype start = lines.indexOf("## " + header);
    // The header's name goes into the result, so a missing section shows up in the failed
    // comparison instead of looking like an empty one.
    if (start < 0)
        return { "<no section " + header + ">" };
    QStringList out;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        out << lines[i];
    return out;
}

// The probe is static and would outlive the test, so the destructor clears it on every way out of
// the scope, a failed assertion included.
struct ProbeReset
{
    ~ProbeReset() { Vault::setReachabilityProbeForTesting({}); }
};

TEST(DiagnosticsSummary, TellsCalendarsVaultsHelpersModelsAndSwitches)
{
    DiagnosticsRig d;
    const QString home = d.home();
    const QString second = home + "/Vault2"; // its path begins with the first vault's
    test::writeFile(d.rig.vault + "/a.md", "- [ ] Task one\n"); // 15 bytes
    test::writeFile(d.rig.vault + "/Sub/b.md", "# B\n"); // 4 bytes
    test::writeFile(second + "/c.md", "- [ ] Other\n");
    test::writeFile(d.rig.home.root + "/Team/shared/displayname", "Shared");
    // The file is empty; its presence alone makes the calendar "[ro]" and the account "0 writable"
    // below.
    test::writeFile(d.rig.home.root + "/Team/shared/.readonly", "");
    test::CalendarStateRig::Setup setup;
    setup.configure = [&](Config &c) {
        c.targetCalendarID = "Lokal/mirvo";
        c.graphEnabled = true;
        c.vaults = QList<VaultConfig> {
            VaultConfig { "A1B2C3D4-0000-0000-0000-000000000001", d.rig.vault, "Notes", false, std::nullopt,
                std::nullopt },
            VaultConfig {
                "A1B2C3D4-0000-0000-0000-000000000002", second, "Second", false, std::nullopt, std::nullopt },
        };
    };
    d.rig.start(setup);
    // Built while both answered; now the second one hangs.
    ProbeReset reset;
    // Only the exact path of the second vault fails; the others still have to be real directories.
    Vault::setReachabilityProbeForTesting(
        [second](const QString &path) { return path != second && QFileInfo(path).isDir(); });

    // One helper beside the stand-in tool on PATH; nothing else there.
    const QString helper = d.coredumps.folder() + "/whisper-cli";
    test::writeFile(helper, "#!/bin/sh\n");
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::ExeOwner);
    test::ScopedEnv path("PATH", (d.coredumps.folder() + ":/usr/bin:/bin").toUtf8());
    const QString models = home + "/.local/share/mirvo/models";
    // 2500 bytes are expected as "2.5 kB", so sizes count in steps of 1000. The empty dot file
    // beside it is listed too.
    test::writeFile(models + "/ggml-base.bin", QByteArray(2500, 'm'));
    test::writeFile(models + "/.partial", "");

    // English in either interface language, and one counted in the singular.
    for (const char *language : { "de", "en" }) {
        SCOPED_TRACE(language);
        Localization::setActiveLanguage(QString::fromLatin1(language));
        const QString summary = DiagnosticsSummary::diagnosticsSummary(d.ports());
        const QStringList lines = summary.split(u'\n');
        EXPECT_TRUE(lines[0].startsWith("Mirvo ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(" · " + Diagnostics::machine())) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("Date: ")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "Configuration: ~/.config/mirvo/config.json");
        EXPECT_TRUE(summary.endsWith("\n"));

        // The line for "Shared" ends in a blank, where the target calendar has its arrow.
        EXPECT_EQ(section(summary, "Calendar"),
            QStringList({ "Access: granted", "Target calendar: Mirvo (Lokal/mirvo)",
                R"(- Account "Lokal" type vdir: 1 calendar, 1 writable)", "    · Mirvo [rw] ← target",
                R"(- Account "Team" type vdir: 1 calendar, 0 writable)", "    · Shared [ro] " }));
        // 15 + 4 bytes give 19, with the file in the subfolder counted. The second vault shows no
        // files because the probe refuses it, while its index still holds the note read at the
        // start.
        EXPECT_EQ(section(summary, "Vaults"),
            QStringList(
                { "- Notes: ~/Vault · reachable · 2 Markdown files, 19 bytes · in index 2 notes, 1 task",
                    "- Second: ~/Vault2 · NOT reachable · 0 Markdown files, 0 bytes · in index 1 note, 1 "
                    "task" }));
        EXPECT_EQ(section(summary, "Helpers and models"),
            QStringList({ "- whisper-cli: present (" + Diagnostics::shortenHome(helper, home) + ")",
                "- llama-server: MISSING", "- sherpa-onnx-offline-speaker-diarization: MISSING",
                "Models in ~/.local/share/mirvo/models: ", "- .partial (0 bytes)",
                "- ggml-base.bin (2.5 kB)" }));
        EXPECT_EQ(section(summary, "Lab"),
            QStringList(
                { "Graph: true · Git auto-commit: false · Language model: false · Unsplash key: no · Update "
                  "channel: stable" }));
    }
}

// With no model files the line ends in "none". The match is on the whole line, not on a part of
// it.
TEST(DiagnosticsSummary, NoModelsSaysNone)
{
    DiagnosticsRig d;
    d.rig.start();
    const QStringList helpers
        = section(DiagnosticsSummary::diagnosticsSummary(d.ports()), "Helpers and models");
    EXPECT_TRUE(helpers.contains("Models in ~/.local/share/mirvo/models: none"))
        << helpers.join(" | ").toStdString();
}

} // namespace
