/*
 * Builds diagnostics archives in a temporary home and reads them back, to pin down what goes in,
 * what is masked and what is left on disk. The tests set the scene through `DiagnosticsRig` with
 * logs, accounts, crash dumps or an older file, and build after that, since the archive collects
 * what it finds at that moment. Contents come back as a map from entry name to bytes. Failures and
 * the message to the user are tested one level up, through `DiagnosticsExport`, whose result is an
 * optional error text that is empty on success.
 */
#include "ui/support/DiagnosticsArchive.h"
#include "core/appstate/StatusModel.h"
#include "core/config/QuorvelError.h"
#include "recording/capture/RecordingLog.h"
#include "ui/support/DiagnosticsExport.h"
#include "ui/support/DiagnosticsRig.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

using namespace mirvo;
using test::DiagnosticsRig;

namespace {

using Dump = test::CoredumpStandIn::Dump;

// These entries are expected even when a log is missing on disk, because a line saying so takes
// its place. Crash reports are not among them.
const std::set<QString> kTextEntries = {
    "Mirvo-Diagnostics/overview.txt",
    "Mirvo-Diagnostics/configuration.json",
    "Mirvo-Diagnostics/recording.log",
    "Mirvo-Diagnostics/transcription.log",
    "Mirvo-Diagnostics/language-model.log",
    "Mirvo-Diagnostics/performance.txt",
};

std::set<QString> names(const std::map<QString, QByteArray> &entries)
{
    std::set<QString> out;
    for (const auto &[name, content] : entries)
        out.insert(name);
    return out;
}

// What `unzip -l` lists: the last column of the rows between the two dashed lines.
std::optional<std::set<QString>> unzipListing(const QString &zip)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(unzip, { "-l", zip });
    EXPECT_TRUE(process.waitForFinished(10000));
    std::set<QString> listed;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        // The first dashed line opens the list and the second closes it, which keeps the heading
        // and the totals out.
        if (line.trimmed().startsWith("---")) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        // `unzip` puts three spaces before the name, so the piece after the last such gap is the
        // name, even when it holds single spaces.
        if (inside)
            listed.insert(line.section(QStringLiteral("   "), -1).trimmed());
    }
    return listed;
}

TEST(DiagnosticsArchive, HoldsTheTextsMaskedWithTheHomeShortenedAndNoAccessKey)
{
    DiagnosticsRig d;
    const QString home = d.home();
    // An account folder named after an e-mail address.
    test::writeFile(d.rig.home.root + "/al@example.org/work/displayname", "Work");
    test::CalendarStateRig::Setup setup;
    setup.configure = [&](Config &c) {
        c.targetCalendarID = "Lokal/mirvo";
        c.unsplashAccessKey = "k-secret-123";
        // A folder whose path begins with the home folder's text but lies beside it.
        c.sharedVaultPath = home + "ice/Shared";
        c.vaults = QList<VaultConfig> { VaultConfig { "A1B2C3D4-0000-0000-0000-000000000001", d.rig.vault,
            "Vault", false, std::nullopt, std::nullopt } };
    };
    d.rig.start(setup);
    // 300 lines with a final line break, each with an address and a path in the home folder.
    QString log;
    for (int i = 1; i <= 300; ++i)
        log += QStringLiteral("line %1 bob@example.com %2/Vault/Plan.md\n").arg(i).arg(home);
    test::writeFile(RecordingLog::filePath(), log.toUtf8());

    const QString zip = d.destination();
    const auto entries = d.build(zip);
    std::set<QString> expected = kTextEntries;
    expected.insert("Mirvo-Diagnostics/");
    EXPECT_EQ(names(entries), expected);
    if (const auto listed = unzipListing(zip))
        EXPECT_EQ(*listed, expected);
    else
        GTEST_LOG_(INFO) << "unzip is missing: the listing is checked with libzip only";

    const QString overview = DiagnosticsRig::text(entries, "overview.txt");
    EXPECT_TRUE(overview.contains(R"(- Account "<adresse>" type vdir: 1 calendar, 1 writable)"))
        << overview.toStdString();
    EXPECT_TRUE(overview.contains("Unsplash key: yes")) << overview.toStdString();
    EXPECT_TRUE(overview.contains("- Vault: ~/Vault · reachable")) << overview.toStdString();
    EXPECT_FALSE(overview.contains("example.org"));

    const QString config = DiagnosticsRig::text(entries, "configuration.json");
    // Both the name and the value are looked for: the setting is to be left out whole, not written
    // with an empty value, while the overview still says that a key exists.
    EXPECT_FALSE(config.contains("unsplashAccessKey"));
    EXPECT_FALSE(config.contains("k-secret-123"));
    EXPECT_TRUE(config.contains(R"("path": "~/Vault")")) << config.toStdString();
    // With a home of /tmp/h this path is /tmp/hice/Shared. Replacing the home's text without
    // looking for the slash after it would turn it into ~ice/Shared, which is a different place.
    EXPECT_TRUE(config.contains(QStringLiteral(R"("sharedVaultPath": "%1ice/Shared")").arg(home)))
        << config.toStdString();

    const QStringList recording = DiagnosticsRig::text(entries, "recording.log").split(u'\n');
    ASSERT_EQ(recording.size(), 201);
    EXPECT_EQ(recording.first(), "line 102 <adresse> ~/Vault/Plan.md");
    EXPECT_EQ(recording.at(198), "line 300 <adresse> ~/Vault/Plan.md");
    EXPECT_EQ(recording.mid(199), QStringList({ "", "" }));

    EXPECT_EQ(DiagnosticsRig::text(entries, "transcription.log"), "(no file: transkription.log)\n");
    EXPECT_EQ(DiagnosticsRig::text(entries, "language-model.log"), "(no file: sprachmodell.log)\n");
    EXPECT_TRUE(d.workFolders().isEmpty());
}

TEST(DiagnosticsArchive, CrashesFolderHoldsTheThreeNewestReportsAsTheyAre)
{
    DiagnosticsRig d;
    d.rig.start();
    QList<Dump> dumps;
    for (int i = 1; i <= 5; ++i)
        dumps << Dump { 200 + i, "/usr/bin/mirvo", QDateTime(QDate(2026, 12, i), QTime(8, 0), Qt::UTC) };
    // A crash of another program, newer than the rest and put in the middle of the list. If it
    // were not sorted out, it would take one of the three places.
    dumps.insert(2, Dump { 300, "/usr/bin/other", QDateTime(QDate(2026, 12, 9), QTime(8, 0), Qt::UTC) });
    d.coredumps.listJson(dumps);

    const auto entries = d.build(d.destination());
    std::set<QString> crashes;
    for (const auto &[name, content] : entries)
        if (name.startsWith("Mirvo-Diagnostics/crashes/"))
            crashes.insert(name.mid(QStringLiteral("Mirvo-Diagnostics/crashes/").size()));
    const std::set<QString> newest = {
        "",
        "mirvo-2026-12-05-080000-205.txt",
        "mirvo-2026-12-04-080000-204.txt",
        "mirvo-2026-12-03-080000-203.txt",
    };
    EXPECT_EQ(crashes, newest);
    // Unchanged: no masking, no "~".
    EXPECT_EQ(DiagnosticsRig::text(entries, "crashes/mirvo-2026-12-05-080000-205.txt"),
        test::CoredumpStandIn::reportText(dumps.last()));
}

TEST(DiagnosticsArchive, ReplacesAFileAtTheDestination)
{
    DiagnosticsRig d;
    d.rig.start();
    const QString zip = d.destination();
    test::writeFile(zip, "an older archive");
    const auto entries = d.build(zip);
    EXPECT_TRUE(entries.count("Mirvo-Diagnostics/overview.txt"));
    EXPECT_EQ(
        QDir(d.scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Diagnostics.zip" });
}

// The work folder is private while it exists: the stand-in looks at it when the archive asks for
// crash reports.
TEST(DiagnosticsArchive, WorkFolderIsPrivateAndGoneAfterwards)
{
    DiagnosticsRig d;
    d.rig.start();
    const QString seen = d.scratch.filePath("modes");
    // `arg()` replaces `%1` and leaves `%n` and `%a`, which `stat` turns into the name and the
    // octal mode. The two patterns match the work folder and what lies in it at that moment.
    d.coredumps.hook(QStringLiteral(
        "stat -c '%n %a' \"$TMPDIR\"/Mirvo-Diagnostics-* \"$TMPDIR\"/Mirvo-Diagnostics-*/* > '%1'\n")
                         .arg(seen)
                         .toUtf8());
    d.build(d.destination());
    const QStringList modes = QString::fromUtf8(test::readFile(seen)).split(u'\n', Qt::SkipEmptyParts);
    // The count comes first, as the loop would pass with no lines at all. Expected are the folder
    // itself and one entry inside.
    ASSERT_EQ(modes.size(), 2) << modes.join(" | ").toStdString();
    // The space before 700 matters: without it a mode such as 1700 would pass too.
    for (const QString &line : modes)
        EXPECT_TRUE(line.endsWith(" 700")) << line.toStdString();
    EXPECT_TRUE(d.workFolders().isEmpty());
}

// `prepare` is a plain function pointer, so the lambdas in the table must not capture; what they
// need comes through the rig.
struct FailureRow
{
    const char *name;
    // Prepares the failure and returns the destination.
    QString (*prepare)(DiagnosticsRig &d);
    // What must be found at the destination afterwards: the old file's content, or a folder's file.
    QString kept;
};

class DiagnosticsArchiveFailure : public ::testing::TestWithParam<FailureRow>
{
};

TEST_P(DiagnosticsArchiveFailure, LeavesNoWorkFolderAndTheDestinationAsItWas)
{
    DiagnosticsRig d;
    d.rig.start();
    const QString destination = GetParam().prepare(d);
    // Taken after `prepare`, so what that laid out counts as the state before, and a partly
    // written archive would show up in the second listing.
    const QStringList besideBefore
        = QDir(d.scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Localization::setActiveLanguage("en");
    const std::optional<QString> failed = DiagnosticsExport::exportDiagnosticsTo(d.ports(), destination);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->startsWith("Diagnostics not saved: ")) << failed->toStdString();
    EXPECT_EQ(d.state().status().text(), *failed);
    EXPECT_TRUE(d.revealed.isEmpty());
    EXPECT_TRUE(d.workFolders().isEmpty()) << d.workFolders().join(", ").toStdString();
    EXPECT_EQ(QDir(d.scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        besideBefore);
    // An empty `kept` means there is nothing to look for. For a folder as destination the file
    // inside is read, since the folder itself has no text to compare.
    if (!GetParam().kept.isEmpty()) {
        const QString file = QFileInfo(destination).isDir() ? destination + "/kept.txt" : destination;
        EXPECT_EQ(QString::fromUtf8(test::readFile(file)), GetParam().kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagnosticsArchiveFailure,
    ::testing::Values(FailureRow { "DestinationIsAFolder",
                          [](DiagnosticsRig &d) {
                              test::writeFile(d.destination() + "/kept.txt", "inside");
                              return d.destination();
                          },
                          "inside" },
        FailureRow { "FolderOfTheDestinationMissing",
            [](DiagnosticsRig &d) { return d.scratch.filePath("missing/Diagnostics.zip"); }, "" },
        FailureRow { "WorkFolderCannotBeMade",
            [](DiagnosticsRig &d) {
                // A file at the path of the temporary folder makes creating anything below it
                // fail, also for root, whom missing permissions would not stop.
                QDir(d.tmp).removeRecursively();
                test::writeFile(d.tmp, "a file where the temporary folder should be");
                test::writeFile(d.destination(), "an older archive");
                return d.destination();
            },
            "an older archive" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DiagnosticsExport, SavedArchiveIsReportedAndShown)
{
    DiagnosticsRig d;
    d.rig.start();
    Localization::setActiveLanguage("en");
    const QString zip = d.destination("Mirvo-Diagnostics-2026-12-16.zip");
    EXPECT_EQ(DiagnosticsExport::exportDiagnosticsTo(d.ports(), zip), std::nullopt);
    EXPECT_EQ(d.state().status().text(), "Diagnostics saved: Mirvo-Diagnostics-2026-12-16.zip");
    // The file manager side gets the full path, and exactly once, while the status text above
    // carries the bare file name.
    EXPECT_EQ(d.revealed, QStringList { zip });
    EXPECT_TRUE(QFileInfo(zip).isFile());
}

} // namespace
