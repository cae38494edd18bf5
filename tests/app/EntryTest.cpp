/*
 * Starts the built program once for each argument list and compares its exit code, standard output
 * and standard error with what is expected. The child inherits this process's environment, so a
 * `TempHome` or `ScopedEnv` must be alive before `run` is called and counts for the calls inside
 * its scope. Each test opens with a home of its own, so no configuration passes from one to the
 * next.
 */
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

namespace {

struct Outcome
{
    int exitCode = -1;
    // Both streams stay raw bytes, so a comparison also catches a changed encoding or line break.
    QByteArray out;
    QByteArray err;
};

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failure the
// caller still gets an `Outcome`. Standard input stays an open pipe, so a command that waits for
// its end runs into the thirty-second limit.
Outcome run(const QStringList &args, const QString &workDir = {})
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(MIRVO_BINARY), args);
    EXPECT_TRUE(p.waitForFinished(30000)) << args.join(u' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return { p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError() };
}

// Neighbouring literals join without a break, so a line of output ends only at `\n`: the two
// pieces around "(vdir) " and "schreiben" are one line.
const QByteArray kHelp
    = "Mirvo — lokaler Markdown-Quorvel für Linux (App und CLI)\n"
      "Vault (Markdown/Git) ↔ Kalender (vdir-Ordner: khal liest, vdirsyncer gleicht ab)\n"
      "\n"
      "Befehle:\n"
      "  mirvo (app)          Hauptfenster: Dateibaum | Editor | Planungs-Panel\n"
      "  mirvo ui             Tray-App starten (Tagesübersicht, Block/Sync per Klick)\n"
      "  mirvo today          Tagesübersicht: Termine + heutige/überfällige Aufgaben\n"
      "  mirvo block          Heutige terminierte Aufgaben als Events in den Zielkalender (vdir) "
      "schreiben\n"
      "  mirvo block --all    Auch zukünftige terminierte Aufgaben blocken\n"
      "  mirvo sync           Zweiweg-Abgleich: verschobene/gelöschte Events → Markdown "
      "aktualisieren\n"
      "  mirvo sync --git     Nach dem Abgleich immer Git commit/pull/push ausführen\n"
      "  mirvo mcp            MCP-Server über stdin/stdout (für Claude & Co.; nicht von Hand "
      "starten)\n"
      "  mirvo setup          Ersteinrichtung (Wizard) erneut durchlaufen\n"
      "  mirvo config         Pfad der Konfigurationsdatei anzeigen\n"
      "  mirvo help             Diese Hilfe\n"
      "\n"
      "Task-Syntax im Vault (Leerzeichen-tolerant):\n"
      "  - [ ] Angebot prüfen >2026-07-13 15:30-16:00\n"
      "  - [ ] Angebot prüfen > 2026-07-13 15:30 - 16:00\n"
      "Nach `mirvo block` ergänzt um:  <!-- evt:ID -->\n";

TEST(Entry, HelpTextIsExact)
{
    TempHome home;
    const Outcome r = run({ QStringLiteral("help") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kHelp);
    EXPECT_EQ(r.err, QByteArray());

    // The comparison above does not stop the test, so the line count is asserted before the lines
    // are indexed.
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 21); // twenty lines and the final line break
    for (int i = 4; i <= 13; ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        EXPECT_NE(line[23], u' ') << "description in column 24: " << lines[i].toStdString();
        EXPECT_EQ(line[22], u' ') << lines[i].toStdString();
    }
    // The `help` line is indented two further than the others: 12 characters and 13 spaces put its
    // text at index 25.
    EXPECT_EQ(QString::fromUtf8(lines[14]).indexOf(QStringLiteral("Diese Hilfe")), 25);
}

// The first word decides and its case counts: `--all today` prints help although `today` is a
// command. A leading `-psn_` argument is passed over, so in the last row `nonsense` decides and
// the `config` after it has no effect.
TEST(Entry, AnyOtherWordPrintsHelp)
{
    TempHome home;
    const QStringList rows[] = {
        { QStringLiteral("Today") },
        { QStringLiteral("--git") },
        { QStringLiteral("--all"), QStringLiteral("today") },
        { QStringLiteral("CONFIG") },
        { QStringLiteral("helpme") },
        { QString() },
        { QStringLiteral("-psn_0_42"), QStringLiteral("nonsense"), QStringLiteral("config") },
    };
    for (const QStringList &args : rows) {
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_EQ(r.out, kHelp) << args.join(u' ').toStdString();
        EXPECT_EQ(r.err, QByteArray());
    }
}

TEST(Entry, ConfigPrintsThePath)
{
    TempHome home;
    Outcome r = run({ QStringLiteral("config") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, (home.path() + QStringLiteral("/.config/mirvo/config.json\n")).toUtf8());
    // Asking for the path must not create the file.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.config/mirvo/config.json")));

    // The `-psn_` argument is skipped here too, and the surplus `--all` after the command changes
    // nothing.
    r = run({ QStringLiteral("-psn_0_12345"), QStringLiteral("config"), QStringLiteral("--all") });
    EXPECT_EQ(r.out, (home.path() + QStringLiteral("/.config/mirvo/config.json\n")).toUtf8());
    {
        ScopedEnv empty("MIRVO_CONFIG_DIR", "");
        EXPECT_EQ(run({ QStringLiteral("config") }).out,
            (home.path() + QStringLiteral("/.config/mirvo/config.json\n")).toUtf8());
    }
    {
        ScopedEnv dir("MIRVO_CONFIG_DIR", (home.path() + "/conf").toUtf8());
        EXPECT_EQ(run({ QStringLiteral("config") }).out,
            (home.path() + QStringLiteral("/conf/config.json\n")).toUtf8());
    }
    {
        // A relative folder is resolved against the working directory, so this run is started in
        // the home and the printed path is absolute.
        ScopedEnv relative("MIRVO_CONFIG_DIR", "rel/conf");
        EXPECT_EQ(run({ QStringLiteral("config") }, home.path()).out,
            (home.path() + QStringLiteral("/rel/conf/config.json\n")).toUtf8());
    }
}

TEST(Entry, RolesNotInThisBuildFailPlainly)
{
    TempHome home;
    const QStringList rows[] = {
        { QStringLiteral("mcp") },
    };
    for (const QStringList &args : rows) {
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_TRUE(r.err.startsWith("❌ ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith('\n'));
        // One line break, at the end, means the message is a single line.
        EXPECT_EQ(r.err.count('\n'), 1);
        // The sign takes three bytes in UTF-8, so the bare frame is five bytes long and a longer
        // output must hold some text.
        EXPECT_GT(r.err.size(), qsizetype(QByteArray("❌ \n").size()));
    }
}

TEST(Entry, MigrationRunsAtStart)
{
    TempHome home;
    const QByteArray legacy
        = R"({"vaultPath": "/v", "targetCalendarName": "T", "defaultDurationMinutes": 30})";
    // Settings under the older folder name, with nothing yet under `.config/mirvo`.
    home.write(QStringLiteral(".config/quorvel/config.json"), legacy);
    home.write(QStringLiteral(".config/quorvel/defaults.ini"),
        "[General]\ninspector.width=410\nAppleLocale=de_DE\n");

    // Even `help` carries the settings over, so this does not depend on a command that reads them.
    const Outcome r = run({ QStringLiteral("help") });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(mirvo::test::readFile(home.path() + QStringLiteral("/.config/mirvo/config.json")), legacy);
    // Opened after the run, so it reads what the program wrote. QSettings gives keys of
    // `[General]` without a group prefix.
    QSettings defaults(home.path() + QStringLiteral("/.config/mirvo/defaults.ini"), QSettings::IniFormat);
    EXPECT_EQ(defaults.value(QStringLiteral("inspector.width")).toInt(), 410);
    // The system's own key is left behind while the program's is taken along.
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleLocale")));
    EXPECT_EQ(defaults.value(QStringLiteral("mirvo.migratedDefaults")).toString(), QStringLiteral("true"));
}

} // namespace
