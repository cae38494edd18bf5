/*
 * Checks how recordings are found in the vaults, matched with a note and given a status. The
 * tables test the two rules separately: the note is looked up on disk by name, and the status is
 * then read from that note's text. The scan tests put both together on real folders and add
 * duration, size and folder label. How many recordings share a note links the rules, because it
 * decides whether a transcript heading is enough.
 */
#include "recording/library/RecordingsScanner.h"

#include "recording/transcripts/TranscriptRig.h"
#include "recording/transcripts/TranscriptText.h"

#include <QFileInfo>

namespace mirvo {
namespace {

using test::TranscriptRig;

VaultRuntime runtime(const QString &root, const QString &name)
{
    // The name fills two fields, so the folder label expected below would be the same whichever of
    // them it came from.
    VaultRuntime vault { name, Vault(root), name, false, std::nullopt, std::nullopt };
    return vault;
}

struct NoteCase
{
    const char *name;
    std::vector<const char *> notes;
    const char *recording;
    std::optional<const char *> note;
};

class NoteOfARecording : public testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteOfARecording, IsFoundByName)
{
    TranscriptRig rig;
    for (const char *note : GetParam().notes)
        rig.write(QString::fromUtf8(note), "# n\n");
    // Only the notes are written to disk; the recording is just a path here, as the lookup works
    // from its name.
    const auto note = RecordingsScanner::note(rig.path(QString::fromUtf8(GetParam().recording)));
    if (GetParam().note)
        EXPECT_EQ(note, rig.path(QString::fromUtf8(*GetParam().note)));
    else
        EXPECT_FALSE(note) << note->toStdString();
}

// The exact name is tried first, then the name without its number: "X (2).m4a" takes "X (2).md" if
// that exists and "X.md" otherwise. The parentheses must hold digits, and digits of other scripts
// count too, so "X (٣)" leads to "X.md" while "X (b)" and "X ()" lead nowhere.
INSTANTIATE_TEST_SUITE_P(Cases, NoteOfARecording,
    testing::Values(NoteCase { "sameName", { "X.md" }, "X.m4a", "X.md" },
        NoteCase { "numbered", { "X.md" }, "X (2).m4a", "X.md" },
        NoteCase { "numberedNoteWins", { "X.md", "X (2).md" }, "X (2).m4a", "X (2).md" },
        NoteCase { "emptyParentheses", { "X.md" }, "X ().m4a", std::nullopt },
        NoteCase { "lettersInParentheses", { "X.md" }, "X (b).m4a", std::nullopt },
        NoteCase { "otherNumerals", { "X.md" }, "X (٣).m4a", "X.md" },
        NoteCase { "noNote", { "Y.md" }, "X.m4a", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

struct StatusCase
{
    const char *name;
    const char *text;
    // The number of recordings that share the note, this one included; 1 means it is alone.
    int siblings;
    RecordingStatus status;
};

class RecordingStatusRule : public testing::TestWithParam<StatusCase>
{
};

TEST_P(RecordingStatusRule, ReadsTheLinkOrTheHeading)
{
    const StatusCase &c = GetParam();
    // The result depends on the arguments alone, so none of these files has to exist.
    EXPECT_EQ(RecordingsScanner::status(
                  "/v/Call (2).m4a", QStringLiteral("/v/Call.md"), QString::fromUtf8(c.text), c.siblings),
        c.status);
}

// A link to the recording settles the status however many recordings share the note. A heading
// names no recording, so it counts only with one: the same text gives transcribed for 1 and
// pending for 2. The heading must start its line and fill it, though the blank after the hash may
// be missing and a carriage return may follow.
INSTANTIATE_TEST_SUITE_P(Cases, RecordingStatusRule,
    testing::Values(StatusCase { "rawName", "x [a](Call (2).m4a) y", 2, RecordingStatus::transcribed },
        StatusCase { "angleBrackets", "[a](<Call (2).m4a>)", 2, RecordingStatus::transcribed },
        StatusCase { "encoded", "[a](Call%20%282%29.m4a)", 2, RecordingStatus::transcribed },
        StatusCase { "blankEncodedOnly", "[a](Call%20(2).m4a)", 2, RecordingStatus::pending },
        StatusCase { "headingWithOneRecording", "text\n## Transcript\n", 1, RecordingStatus::transcribed },
        StatusCase { "headingWithTwoRecordings", "text\n## Transcript\n", 2, RecordingStatus::pending },
        StatusCase { "headingDirectlyAfterTheHash", "#Transkript\r\nx", 1, RecordingStatus::transcribed },
        StatusCase { "indentedHeading", " ## Transcript\n", 1, RecordingStatus::pending },
        StatusCase { "longerHeading", "## Transcript of Monday\n", 1, RecordingStatus::pending },
        StatusCase { "nothing", "", 1, RecordingStatus::pending }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RecordingStatusRule, ComparesCanonically)
{
    // The note writes the umlaut composed, the file system hands the name decomposed.
    const QString decomposed = QStringLiteral("/v/U\u0308ber.m4a");
    EXPECT_EQ(RecordingsScanner::status(
                  decomposed, QStringLiteral("/v/Über.md"), QStringLiteral("[a](Über.m4a)"), 2),
        RecordingStatus::transcribed);
    // Without a note the recording is an orphan, even if the text passed in holds a matching link.
    EXPECT_EQ(RecordingsScanner::status("/v/A.m4a", std::nullopt, QStringLiteral("[a](A.m4a)"), 1),
        RecordingStatus::orphan);
    // A number beyond the known ones gives no value instead of an invalid status.
    EXPECT_FALSE(recordingStatus(3));
    EXPECT_EQ(recordingStatus(2), RecordingStatus::orphan);
}

TEST(RecordingItem, DurationTexts)
{
    RecordingItem item;
    // No duration has been set yet, which is shown as a dash and so differs from a length of zero.
    EXPECT_EQ(item.durationText(), "–");
    // Seconds are rounded before they are split: 59.5 becomes 60 and reads 1:00, and 3599.5
    // becomes 3600 and gains an hour field. Negative values are shown as 0:00.
    for (const auto &[seconds, text] : std::vector<std::pair<double, const char *>> { { 59.5, "1:00" },
             { 59.4, "0:59" }, { 3599.5, "1:00:00" }, { 3599.4, "59:59" }, { -2, "0:00" } }) {
        item.duration = seconds;
        EXPECT_EQ(item.durationText().toStdString(), text) << seconds;
    }
}

TEST(RecordingsScanner, ListsTheRecordingsOfEveryVault)
{
    TranscriptRig rig;
    const QString second = rig.home.filePath("Second");
    const auto at = [](int minute) { return QDateTime(QDate(2026, 7, 13), QTime(9, minute)); };
    rig.write("Call.md",
        "# Call\n\n## Transcript\n\n_[Listen to recording](Call.m4a)_\n\nHi <!-- /transkript -->\n");
    rig.recording("Call.m4a", 2.5);
    rig.recording("Call (2).m4a", 1);
    rig.write("Projects/Deep/Plan.md", "# Plan\n");
    rig.recording("Projects/Deep/Plan.m4a", 61);
    // The upper-case extension must be found too; with no note beside it the file is an orphan.
    rig.recording("Projects/Loose.M4A", 4);
    // Folders whose names start with a dot are left out, so neither of these two recordings may be
    // listed.
    rig.recording(".trash/Old.m4a", 1);
    rig.recording(".hidden/Secret.m4a", 1);
    // Nine bytes that cannot be decoded: the file is still listed with its size, only its duration
    // stays unknown.
    rig.write("Broken.m4a", "not audio");
    test::writeFile(second + "/Talk.m4a", test::wavBytes(16000, 1, 16000));

    rig.vaults.setList({ runtime(rig.vault, "Work"), runtime(second, "Home") });
    const QList<RecordingItem> items = RecordingsScanner::scan(rig.vaults.list());

    QStringList names;
    for (const RecordingItem &item : items)
        names.append(QFileInfo(item.url).fileName());
    // Sorted because the files are written in quick succession, so the order by date is not
    // predictable by name.
    names.sort();
    EXPECT_EQ(names,
        QStringList({ "Broken.m4a", "Call (2).m4a", "Call.m4a", "Loose.M4A", "Plan.m4a", "Talk.m4a" }));
    // Equal dates are allowed, as files written this quickly may share one.
    for (int i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].date, items[i].date) << "newest first";

    const auto item = [&](const char *name) {
        for (const RecordingItem &it : items) {
            if (QFileInfo(it.url).fileName() == QString::fromUtf8(name))
                return it;
        }
        // A missing recording fails the test by name, and the empty item lets the remaining checks
        // run.
        ADD_FAILURE() << name;
        return RecordingItem {};
    };
    EXPECT_EQ(item("Call.m4a").status, RecordingStatus::transcribed);
    // "Call (2)" finds Call.md through its number, but the only link there names Call.m4a. The
    // heading does not help either, since two recordings share the note.
    EXPECT_EQ(item("Call (2).m4a").status, RecordingStatus::pending)
        << "the heading counts for a single recording";
    EXPECT_EQ(item("Call (2).m4a").note, rig.path("Call.md"));
    EXPECT_EQ(item("Plan.m4a").status, RecordingStatus::pending);
    EXPECT_EQ(item("Loose.M4A").status, RecordingStatus::orphan);
    EXPECT_EQ(item("Talk.m4a").status, RecordingStatus::orphan);
    EXPECT_EQ(item("Call.m4a").folder, "Work");
    // With several vaults the label starts with the vault's name, followed by the path inside it.
    // A recording at the top level gets the name alone.
    EXPECT_EQ(item("Plan.m4a").folder, "Work / Projects/Deep");
    EXPECT_EQ(item("Talk.m4a").folder, "Home");
    EXPECT_EQ(item("Plan.m4a").durationText(), "1:01");
    EXPECT_EQ(item("Call.m4a").duration, 2.5);
    EXPECT_EQ(item("Broken.m4a").durationText(), "–");
    EXPECT_EQ(item("Broken.m4a").bytes, 9);
    EXPECT_EQ(item("Call.m4a").bytes, QFileInfo(rig.path("Call.m4a")).size());
    (void)at;
}

TEST(RecordingsScanner, OneVaultShowsNoVaultName)
{
    TranscriptRig rig;
    rig.recording("Root.m4a", 1);
    rig.recording("A/B/Deep.m4a", 1);
    rig.vaults.setList({ runtime(rig.vault, "Work") });
    QStringList folders;
    for (const RecordingItem &item : RecordingsScanner::scan(rig.vaults.list()))
        folders.append(item.folder);
    folders.sort();
    // With a single vault only the path inside it remains, so a recording at the top level gets an
    // empty label.
    EXPECT_EQ(folders, QStringList({ "", "A/B" }));
    // A vault whose folder does not exist adds nothing and does not stop the scan.
    EXPECT_TRUE(RecordingsScanner::scan({ runtime(rig.home.filePath("Gone"), "Gone") }).isEmpty());
}

} // namespace
} // namespace mirvo
