/*
 * Checks what the note writer does to a note file when it changes a recording's placeholder line,
 * puts a transcript in its place or looks for the newest recording. A token ties a recording to
 * its {{transcript:…}} line. The tests work on real files in a rig with an open note, a status
 * line and settings, and compare the file, the editor's text and the status afterwards. Several
 * let another writer change the file in between, or leave typing unsaved, because neither may be
 * lost; refused insertions must leave the note and the recording as they were.
 */
#include "recording/transcripts/TranscriptNotes.h"

#include "core/tasks/NoteRewrite.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "recording/transcripts/TranscriptText.h"
#include "support/OutsideWriter.h"

#include "TranscriptRig.h"

#include <QFileInfo>

namespace mirvo {
namespace {

using test::TranscriptRig;

// The placeholder stands under a heading of its own, with text on both sides. A transcript
// replaces that heading along with the line, and the text around it has to stay.
constexpr const char *kBlock
    = "# Call\n\nAgenda\n\n### Recording 09:05\n\n_Transcription running … {{transcript:42}}_\n"
      "\nAfter the call\n";

// The rig is the base class, so its context exists before notes is built from it.
struct Notes : TranscriptRig
{
    TranscriptNotes notes { context };
    QStringList followed;
    Notes()
    {
        // Collects the note paths for which the step after a transcript was called, so a test can
        // tell that it ran once, or not at all.
        notes.setHooks({ .generateProtocolAfterTranscript
            = [this](const QString &written) { followed.append(written); } });
    }
    // The hook is shared by the whole process and may capture a test's local variables. Clearing
    // it here works even when an assertion leaves the test early.
    ~Notes() { NoteRewrite::setBeforeReplaceHookForTesting({}); }
};

TEST(MarkTranscriptBlock, RewritesOnlyThePlaceholderLine)
{
    Notes rig;
    // Mixed on purpose: Windows line ends, blanks around the placeholder line, a second token and
    // no line end at the bottom. Only the line with 42 may change; it loses its outer blanks but
    // keeps its \r\n.
    const QString note
        = rig.write("Call.md", "a\r\n  _Recording … {{transcript:42}}_ \r\nb\r\n_x {{transcript:7}}_");
    rig.notes.markTranscriptBlock(
        QStringLiteral("42"), note, transcriptStatusText(TranscriptStatus::transcriptionRunning));
    EXPECT_EQ(
        rig.read("Call.md"), "a\r\n_Transcription running … {{transcript:42}}_\r\nb\r\n_x {{transcript:7}}_");
}

TEST(MarkTranscriptBlock, WritesNothingWithoutItsPlaceholder)
{
    Notes rig;
    const QByteArray text = "# Call\n_Recording … {{transcript:42}}_\n";
    const QString note = rig.write("Call.md", text);
    // Compared at the end as well as the text, since writing the same bytes again would go
    // unnoticed in the content alone.
    const QDateTime written = QFileInfo(note).lastModified();
    rig.notes.markTranscriptBlock(std::nullopt, note, QStringLiteral("Recording cancelled"));
    rig.notes.markTranscriptBlock(QStringLiteral("43"), note, QStringLiteral("Recording cancelled"));
    // 4 is the beginning of 42, so this fails if tokens are compared by prefix instead of as a
    // whole.
    EXPECT_FALSE(rig.notes.rewriteTranscriptBlock(QStringLiteral("4"), note, QStringLiteral("x")));
    EXPECT_FALSE(
        rig.notes.rewriteTranscriptBlock(QStringLiteral("42"), rig.path("Missing.md"), QStringLiteral("x")));
    EXPECT_EQ(rig.read("Call.md"), text);
    EXPECT_EQ(QFileInfo(note).lastModified(), written);
    EXPECT_FALSE(rig.pause.isOwnEcho(note));
}

TEST(MarkTranscriptBlock, KeepsTheUnsavedTypingOfTheOpenNote)
{
    Notes rig;
    const QString note = rig.write("Call.md", "# Call\n_Recording … {{transcript:42}}_\n");
    rig.note.open(note);
    // The editor is now ahead of the file. The rewrite has to start from the typed text and save
    // it along with the new line, which leaves the note no longer dirty.
    rig.note.noteEdited("# Call typed\n_Recording … {{transcript:42}}_\n");
    // Takes the complete new line, underscores and token included, whereas markTranscriptBlock
    // takes only the status and builds the line itself.
    EXPECT_TRUE(rig.notes.rewriteTranscriptBlock(
        QStringLiteral("42"), note, QStringLiteral("_Recording cancelled {{transcript:42}}_")));
    EXPECT_EQ(rig.read("Call.md"), "# Call typed\n_Recording cancelled {{transcript:42}}_\n");
    EXPECT_EQ(rig.note.fileContent(), "# Call typed\n_Recording cancelled {{transcript:42}}_\n");
    EXPECT_FALSE(rig.note.isDirty());
    EXPECT_TRUE(rig.pause.isOwnEcho(note));
}

TEST(MarkTranscriptBlock, LosesNoLineOfAnotherWriter)
{
    Notes rig;
    const QString note = rig.write("Call.md", "# Call\n_Recording … {{transcript:42}}_\n");
    test::OutsideWriter outside(note, 200, test::OutsideWriter::Style::replace);
    const QStringList statuses { transcriptStatusText(TranscriptStatus::transcriptionRunning),
        transcriptStatusText(TranscriptStatus::transcriptionPending) };
    // The two statuses alternate, so each round has a real change to write while the other program
    // is replacing the file. The limit of 2000 rounds keeps the loop finite.
    int rounds = 0;
    while (outside.writing() && rounds < 2000)
        rig.notes.markTranscriptBlock(QStringLiteral("42"), note, statuses[rounds++ % 2]);
    // The other writer must be done before the last mark; only then is it certain which status
    // stands in the file at the end.
    ASSERT_TRUE(outside.finish());
    rig.notes.markTranscriptBlock(
        QStringLiteral("42"), note, transcriptStatusText(TranscriptStatus::noModel));
    const QString text = QString::fromUtf8(rig.read("Call.md"));
    EXPECT_EQ(outside.lost(text), QStringList());
    EXPECT_TRUE(text.startsWith("# Call\n_No model loaded — Settings → Transcription {{transcript:42}}_\n"))
        << text.toStdString();
}

TEST(InsertTranscript, ReplacesTheBlockAndRefreshesEverything)
{
    Notes rig;
    const QString note = rig.write("Call.md", kBlock);
    const QString audio = rig.recording("Call.m4a", 3);
    rig.note.open(note);
    // The line break in the text becomes a space in the note, and 12.46 seconds are shown as 12.5
    // s.
    rig.notes.insertTranscript(
        "Hello.\nBye.", note, audio, QStringLiteral("42"), "/m/ggml-base.bin", 12.46, false, false);

    const QString text = QString::fromUtf8(rig.read("Call.md"));
    // The expected line comes from the same function the writer's result is compared with, so its
    // ending is also checked word by word: three seconds as 0:03, ggml-base.bin as "base" and the
    // link to the recording.
    const QString origin = TranscriptText::transcriptOrigin(audio, "/m/ggml-base.bin", true);
    EXPECT_TRUE(origin.endsWith(" · Duration 0:03 · Model base · [Listen to recording](Call.m4a)_"))
        << origin.toStdString();
    EXPECT_EQ(text,
        "# Call\n\nAgenda\n\n### Transcript\n\n" + origin
            + "\n\nHello. Bye. <!-- /transkript -->\n\nAfter the call\n");
    EXPECT_EQ(rig.note.fileContent(), text);
    EXPECT_TRUE(rig.pause.isOwnEcho(note));
    EXPECT_FALSE(rig.note.pendingIndexFiles()) << "a re-index of every note is scheduled";
    EXPECT_TRUE(QFileInfo::exists(audio));
    EXPECT_EQ(rig.status.text(), "Transcript inserted: Call.md — 12.5 s");
    EXPECT_EQ(rig.followed, QStringList { note });
    // The section is found again by its recording, as a later re-assignment of speakers needs.
    const auto section = TranscriptText::transcriptSection(audio, text);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->heading, "### Transcript");
}

TEST(InsertTranscript, WithoutKeepingTheRecordingDeletesItAndLinksNothing)
{
    Notes rig;
    rig.config.transcriptionKeepAudio = false;
    const QString note = rig.write("Call.md", "# Call\n");
    const QString audio = rig.recording("Call.m4a", 1);
    // With no token there is no placeholder to replace, and the transcript is added to the note.
    // The missing model and run time are left out of the origin line and the status, and the link
    // goes because its file is deleted.
    rig.notes.insertTranscript("Hi", note, audio, std::nullopt, std::nullopt, std::nullopt, false, false);
    const QString text = QString::fromUtf8(rig.read("Call.md"));
    EXPECT_TRUE(text.contains(" · Duration 0:01_\n\nHi <!-- /transkript -->\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Listen"));
    EXPECT_FALSE(QFileInfo::exists(audio));
    EXPECT_EQ(rig.status.text(), "Transcript inserted: Call.md");
}

TEST(InsertTranscript, KeepsWhatAnotherProgramWroteMeanwhile)
{
    Notes rig;
    const QString note = rig.write("Call.md", kBlock);
    const QString audio = rig.recording("Call.m4a", 1);
    bool once = true;
    // Another program saves the note between the writer's read and its replace.
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        // The exchange lets the disturbance happen once. Otherwise each new attempt of the writer
        // would find the file changed again. The second attempt has to start from the new text, so
        // both foreign lines and the transcript end up in the note.
        if (std::exchange(once, false))
            test::writeFile(note, "Synced line\n" + test::readFile(note) + "Typed elsewhere\n");
    });
    rig.notes.insertTranscript(
        "Hi", note, audio, QStringLiteral("42"), std::nullopt, std::nullopt, false, false);
    const QString text = QString::fromUtf8(rig.read("Call.md"));
    EXPECT_TRUE(text.startsWith("Synced line\n# Call\n\nAgenda\n\n### Transcript\n\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Hi <!-- /transkript -->\n\nAfter the call\nTyped elsewhere\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("{{transcript:42}}"));
}

TEST(InsertTranscript, KeepsTheUnsavedTypingOfTheOpenNote)
{
    Notes rig;
    const QString note = rig.write("Call.md", kBlock);
    const QString audio = rig.recording("Call.m4a", 1);
    rig.note.open(note);
    // The line exists only in the editor, so finding it in the file shows that the insertion built
    // on the editor's text.
    rig.note.noteEdited(QString::fromUtf8(kBlock) + "typed, not saved\n");
    rig.notes.insertTranscript(
        "Hi", note, audio, QStringLiteral("42"), std::nullopt, std::nullopt, false, false);
    const QString text = QString::fromUtf8(rig.read("Call.md"));
    EXPECT_TRUE(text.endsWith("Hi <!-- /transkript -->\n\nAfter the call\ntyped, not saved\n"))
        << text.toStdString();
    EXPECT_EQ(rig.note.fileContent(), text);
    EXPECT_FALSE(rig.note.isDirty());
}

struct RefusalCase
{
    const char *name;
    QByteArray note; // empty: the note is missing
    bool speakerLabelled;
    const char *status;
};

class InsertTranscriptRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(InsertTranscriptRefusal, ChangesNothing)
{
    const RefusalCase &c = GetParam();
    Notes rig;
    // A successful insertion would now delete the recording, so its presence afterwards proves
    // that the refusal came before that step.
    rig.config.transcriptionKeepAudio = false;
    // For the missing note only the path is formed. Reading it later gives empty bytes, which
    // equal the row's empty content, so one comparison serves all rows.
    const QString note = c.note.isEmpty() ? rig.path("Call.md") : rig.write("Call.md", c.note);
    const QString audio = rig.recording("Call.m4a", 1);
    rig.notes.insertTranscript(
        "**A:** hi", note, audio, std::nullopt, std::nullopt, std::nullopt, c.speakerLabelled, true);
    EXPECT_EQ(rig.status.text().toStdString(), c.status);
    EXPECT_EQ(test::readFile(note), c.note);
    EXPECT_TRUE(QFileInfo::exists(audio)) << "the recording stays";
    EXPECT_TRUE(rig.followed.isEmpty());
}

// The third note has a transcript, but without a link to Call.m4a, so it cannot be matched to this
// recording. In the last one the link matches, yet the new text has no speakers and must not
// replace the old. The bytes ff and fe never occur in UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, InsertTranscriptRefusal,
    testing::Values(RefusalCase { "missingNote", QByteArray(), true,
                        "Note not readable — transcript not inserted, the recording stays in place." },
        RefusalCase { "notUtf8", QByteArray("# Call \xff\xfe\n"), true,
            "Note not readable — transcript not inserted, the recording stays in place." },
        RefusalCase { "noSectionToReplace", QByteArray("# Call\n## Transcript\n\nold <!-- /transkript -->\n"),
            true, "Speakers could not be reassigned — the previous transcript stays as it was." },
        RefusalCase { "replaceWithoutSpeakers",
            QByteArray("## Transcript\n\n_[Listen to recording](Call.m4a)_\n\nold <!-- /transkript -->\n"),
            false, "Speakers could not be reassigned — the previous transcript stays as it was." }),
    [](const auto &row) { return std::string(row.param.name); });

// The newest recording of "X.md": only "X.m4a" and "X (n).m4a" count, by modification date.
struct NewestCase
{
    const char *name;
    std::vector<std::pair<const char *, int>> files; // name, minutes after 9:00 it was last written
    std::optional<const char *> newest;
};

class NeuesteAufnahme : public testing::TestWithParam<NewestCase>
{
};

TEST_P(NeuesteAufnahme, IsTheLatestOfTheNotesOwnRecordings)
{
    Notes rig;
    const QString note = rig.write("X.md", "# X\n");
    for (const auto &[name, minutes] : GetParam().files) {
        QFile file(rig.write(QString::fromUtf8(name), "audio"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The times are set by hand, as files written one after another could get nearly the same
        // one. The file has to be open for this.
        ASSERT_TRUE(file.setFileTime(
            QDateTime(QDate(2026, 7, 13), QTime(9, minutes)), QFileDevice::FileModificationTime));
    }
    // Success must leave the status line empty; only a search without a result writes to it,
    // naming the file it expected.
    const auto newest = rig.notes.neuesteAufnahme(note);
    if (GetParam().newest) {
        EXPECT_EQ(newest, rig.path(QString::fromUtf8(*GetParam().newest)));
        EXPECT_EQ(rig.status.text(), "");
    } else {
        EXPECT_FALSE(newest) << newest->toStdString();
        EXPECT_EQ(rig.status.text(), "No recording found for this note (expected “X.m4a” next to it).");
    }
}

// The date decides, not the number: "X.m4a" at 9:30 beats "X (2).m4a" at 9:10. Files that are
// later but have other words, a letter or nothing in the brackets are passed over. The extension
// may be in capitals, but .mp3 does not count.
INSTANTIATE_TEST_SUITE_P(Cases, NeuesteAufnahme,
    testing::Values(NewestCase { "plainIsNewest", { { "X.m4a", 30 }, { "X (2).m4a", 10 } }, "X.m4a" },
        NewestCase {
            "numberedIsNewest", { { "X.m4a", 1 }, { "X (2).m4a", 2 }, { "X (10).m4a", 3 } }, "X (10).m4a" },
        NewestCase { "othersDoNotCount",
            { { "X (2).m4a", 2 }, { "X extra.m4a", 50 }, { "Xy.m4a", 50 }, { "X (a).m4a", 50 },
                { "X ().m4a", 50 } },
            "X (2).m4a" },
        NewestCase { "extensionInCapitals", { { "X (3).M4A", 5 } }, "X (3).M4A" },
        NewestCase { "onlyOthers", { { "X extra.m4a", 5 }, { "Xy.m4a", 5 }, { "X.mp3", 5 } }, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
