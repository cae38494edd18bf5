/*
 * Drives recordings through transcription with shell scripts in place of the speech and speaker
 * helpers, then checks the note side, the status line, the progress job and the signals. The
 * fixture wires one Transcription to lambdas that collect placeholder marks and insertions in
 * lists; two tests build a second one over the real note writer and read the note file instead. A
 * test that needs a run installs its helpers and writes its audio first, calls
 * transcribeRecording, and then lets the event loop turn until runEnded arrives. The other tests
 * cover refusals to start, quitting in mid-run and the shortening of messages.
 */
#include "recording/transcription/Transcription.h"

#include "core/appstate/ContextRig.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/TranscriptionProgress.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcription/StandIn.h"
#include "recording/transcription/TranscriptionNoteSide.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "support/AacTone.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <csignal>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using Kind = TranscriptionPipeline::Step::Kind;
using test::TempHome;
using test::writeStandIn;

// Speech to text that honours the helper's protocol; it waits for "$HOME/go" when asked to.
QByteArray whisper(bool waitForGo = false)
{
    // The loop walks through the arguments and keeps only the value after -of, a path without
    // extension. The results therefore land wherever the caller asked for them, and other options
    // may change without breaking the script.
    QByteArray body = "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; esac; shift; done\n"
                      "echo 'progress = 50%' >&2\n";
    // Two gates for two scripts running at once. Both poll for "go"; then mkdir, which is atomic,
    // succeeds for exactly one of them, and the other waits for "go2". This gives a test a stable
    // moment in which one run has ended and the other has not.
    if (waitForGo)
        body += "while [ ! -e \"$HOME/go\" ]; do sleep 0.01; done\n"
                "mkdir \"$HOME/first\" 2>/dev/null || while [ ! -e \"$HOME/go2\" ]; do sleep 0.01; done\n";
    // The same words go out twice, as plain text and as segments with offsets in milliseconds. The
    // border at 1500 lies in the pause between the two speaker turns that installSpeakers prints.
    return body
        + "echo 'Guten Morgen. Hallo Anna.' > \"$base.txt\"\n"
          "echo '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1500},\"text\":\"Guten Morgen.\"},"
          "{\"offsets\":{\"from\":1500,\"to\":3000},\"text\":\"Hallo Anna.\"}]}' > \"$base.json\"\n";
}

class TranscriptionTest : public testing::Test
{
protected:
    // The hooks are filled in before part is built from them, so it starts with a complete set.
    // They capture this, which is why part has to go before the lists they write to.
    TranscriptionTest()
    {
        rig.config.transcriptionLanguage = "de";
        noteSide.newestRecording = [this](const QString &) { return std::optional<QString>(audio); };
        noteSide.lastTranscriptToken = [](const QString &) { return std::optional<QString>("tok-1"); };
        // Joins token, note path and status with bars, with "-" for a missing token, so one string
        // comparison checks all three and the list keeps their order.
        noteSide.markTranscriptBlock
            = [this](const std::optional<QString> &token, const QString &n, const QString &status) {
                  marks << (token.value_or("-") + "|" + n + "|" + status);
              };
        noteSide.insertTranscript = [this](const Transcription::Insertion &i) { inserted << i; };
        // Ignores the path and looks for a single word in the text; the reassign test relies on
        // this when it writes a "## Transkript" heading.
        noteSide.hasTranscriptSection
            = [](const QString &, const QString &text) { return text.contains("Transkript"); };
        part = std::make_unique<Transcription>(rig.context, recording, progress, noteSide);
        part->setHelperTimeout(20000);
    }

    // The model is a one-byte file, as the script never opens it. Its name matters: "ggml-base"
    // turns up in the status text and in the insertion's model path.
    void install(bool waitForGo = false)
    {
        writeStandIn(home, "whisper-cli", whisper(waitForGo));
        home.write(".local/share/mirvo/models/ggml-base.bin", "m");
    }
    // An ASSERT in here leaves only this function, not the calling test, which then goes on with
    // the failure recorded.
    void installSpeakers()
    {
        // The catalogue's two models, where the models folder keeps them.
        const auto models = Transcription::catalogDiarizationModels();
        ASSERT_TRUE(models);
        test::writeFile(models->first, "s");
        test::writeFile(models->second, "e");
        writeStandIn(
            home, Diarization::kHelperName, "echo '0.0 -- 1.4 speaker_00'\necho '1.6 -- 3.0 speaker_01'\n");
    }
    // The count is the total the spy has seen since it was made, not the number still to come, so
    // waiting for a second run takes 2. Signals that arrived before the call count too. Each wait
    // for a further signal may take 30 seconds; after that the result is false.
    bool waitForEnd(QSignalSpy &spy, int count = 1)
    {
        while (spy.size() < count) {
            if (!spy.wait(30000))
                return false;
        }
        return true;
    }

    // Members are built in this order and destroyed in reverse. The home comes first because the
    // environment, the note and the audio path are derived from it; part comes last so that it
    // goes before the rig, the slot and the lists it reaches.
    TempHome home;
    test::ScopedEnv path { "PATH", (home.filePath("libexec/mirvo") + ":/usr/bin:/bin").toUtf8() };
    // Puts temporary files directly into the home, where the quitting test lists them by name.
    test::ScopedEnv tmp { "TMPDIR", home.path().toUtf8() };
    test::ContextRig rig;
    RecordingSlot recording;
    TranscriptionProgress progress { rig.clock };
    Transcription::NoteSide noteSide;
    // The attendee line names two people, from which the expected number of speakers is taken.
    // Only the note is written here; the audio path beside it stays without a file until a test
    // makes one.
    QString note = home.write("vault/Jour fixe.md", "# Jour fixe\n**Teilnehmer:** Anna, Ben\n");
    QString audio = home.filePath("vault/Jour fixe.m4a");
    QStringList marks;
    QList<Transcription::Insertion> inserted;
    std::unique_ptr<Transcription> part;
};

// The progress job and isTranscribing are read twice: right after the start, before the event loop
// turns, when they must show the run, and after its end, when both must be cleared.
TEST_F(TranscriptionTest, AnAudioFileBecomesATranscriptWithSpeakers)
{
    install();
    installSpeakers();
    ASSERT_TRUE(test::writeAacTone(audio, 3.0));
    QSignalSpy ended(part.get(), &Transcription::runEnded);
    std::vector<TranscriptionPipeline::Step> steps;
    // Steps are collected in the order they are emitted, and the token is checked on each one, so
    // a step that lost its recording would fail here.
    QObject::connect(part.get(), &Transcription::runStepped, part.get(),
        [&steps](quint64, const std::optional<QString> &token, TranscriptionPipeline::Step step) {
            EXPECT_EQ(token, QStringLiteral("tok-1"));
            steps.push_back(step);
        });

    const auto run = part->transcribeRecording(audio, note, "tok-1", std::nullopt, false);
    ASSERT_TRUE(run);
    EXPECT_EQ(rig.status.text(), QStringLiteral("Transcription running (ggml-base) …"));
    ASSERT_TRUE(progress.job());
    EXPECT_EQ(progress.job()->note, QStringLiteral("Jour fixe"));
    EXPECT_TRUE(part->isTranscribing(note));

    ASSERT_TRUE(waitForEnd(ended));
    // The signal carries the number that transcribeRecording returned and whether the run
    // succeeded.
    EXPECT_EQ(ended.first(), (QList<QVariant> { *run, true }));
    ASSERT_EQ(inserted.size(), 1);
    // The first segment, 0 to 1.5 s, shares 1.4 s with speaker_00's turn from 0.0 to 1.4; the
    // second, 1.5 to 3.0 s, shares 1.4 s with speaker_01's from 1.6 to 3.0. The helper counts
    // speakers from 0, the note from 1.
    EXPECT_EQ(inserted[0].text, QStringLiteral("**Speaker 1:** Guten Morgen.\n\n**Speaker 2:** Hallo Anna."));
    EXPECT_TRUE(inserted[0].speakerLabelled);
    EXPECT_EQ(inserted[0].note, note);
    EXPECT_EQ(inserted[0].audio, audio);
    EXPECT_EQ(inserted[0].token, QStringLiteral("tok-1"));
    EXPECT_EQ(inserted[0].model, home.filePath(".local/share/mirvo/models/ggml-base.bin"));
    EXPECT_FALSE(inserted[0].ersetzen);
    // Two names on the attendee line: the helper looked for two speakers.
    EXPECT_TRUE(test::standInArguments(home.filePath("libexec/mirvo/" + QString(Diarization::kHelperName)))
                    .contains("--clustering.num-clusters=2"));
    // Only the first and last step are fixed; at least one more has to lie between them.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front(), (TranscriptionPipeline::Step { Kind::Transcribing, 0 }));
    EXPECT_EQ(steps.back(), (TranscriptionPipeline::Step { Kind::Inserting, 0 }));
    EXPECT_FALSE(progress.job());
    EXPECT_FALSE(part->isTranscribing(note));
}

// The whole way into the note: a recording made by the capture code's writer, both helpers, and
// the note writer replacing the recording's placeholder with the transcript and its speakers.
TEST_F(TranscriptionTest, TheTranscriptWithSpeakersReplacesThePlaceholderInTheNote)
{
    install();
    installSpeakers();
    ASSERT_TRUE(test::writeAacTone(audio, 3.0));
    // Overwrites the fixture's note with one that has a placeholder. Its tok-1 must equal the
    // token given to the run, or the writer would not find the line; "Danach." shows that the text
    // behind it survives.
    home.write("vault/Jour fixe.md",
        "# Jour fixe\n**Teilnehmer:** Anna, Ben\n\n_Recording … {{transcript:tok-1}}_\nDanach.\n");
    TranscriptNotes notes(rig.context);
    // Shares the slot and the progress with part but writes through the real note side, so marks
    // and inserted stay empty here. The notes object is declared first and thus outlives it.
    Transcription whole(rig.context, recording, progress, transcriptNoteSide(notes));
    whole.setHelperTimeout(20000);
    QSignalSpy ended(&whole, &Transcription::runEnded);
    ASSERT_TRUE(whole.transcribeRecording(audio, note, "tok-1", std::nullopt, false));
    ASSERT_TRUE(waitForEnd(ended));

    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("{{transcript:tok-1}}")) << text.toStdString();
    EXPECT_TRUE(text.contains("**Speaker 1:** Guten Morgen.")) << text.toStdString();
    EXPECT_TRUE(text.contains("**Speaker 2:** Hallo Anna.")) << text.toStdString();
    EXPECT_TRUE(text.contains("<!-- /transkript -->")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("# Jour fixe\n**Teilnehmer:** Anna, Ben\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Danach.")) << text.toStdString();
}

// What the speech helper says is text in the note: a placeholder it spells, a comment opener and
// control bytes never reach the file as such, so the next transcript of the note lands beside the
// first one instead of inside it.
TEST_F(TranscriptionTest, HelperTextCannotFormAPlaceholderOrBringControlBytes)
{
    home.write(".local/share/mirvo/models/ggml-base.bin", "m");
    writeStandIn(home, "whisper-cli",
        "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; esac; shift; done\n"
        "printf 'Hallo {{transcript:123}} <!-- Welt\\000\\001 Ende.\\n' > \"$base.txt\"\n"
        "printf '{\"transcription\":[{\"offsets\":{\"from\":0,\"to\":1500},"
        "\"text\":\" {{transcript:123}} <!-- Welt\\\\u0000\\\\u0001 Ende.\"}]}' > \"$base.json\"\n");
    // Without speakers no second helper or its models are needed.
    rig.config.diarizationEnabled = false;
    ASSERT_TRUE(test::writeAacTone(audio, 1.0));
    home.write("vault/Jour fixe.md", "# Jour fixe\n\n_Recording … {{transcript:tok-1}}_\nDanach.\n");
    TranscriptNotes notes(rig.context);
    Transcription whole(rig.context, recording, progress, transcriptNoteSide(notes));
    whole.setHelperTimeout(20000);
    QSignalSpy ended(&whole, &Transcription::runEnded);
    ASSERT_TRUE(whole.transcribeRecording(audio, note, "tok-1", std::nullopt, false));
    ASSERT_TRUE(waitForEnd(ended));
    // The command of the menu, for the same note: it looks for the note's last placeholder.
    rig.note.open(note);
    // This command takes its note from the open one, so the note has to be opened first, and finds
    // the recording by the note's name beside it.
    whole.transcribeOpenNoteRecording();
    ASSERT_TRUE(waitForEnd(ended, 2));
    EXPECT_TRUE(ended[1][1].toBool());

    const QByteArray bytes = test::readFile(note);
    // The cast matters: bytes of multi-byte characters such as the "·" in the origin line are 0x80
    // and above, which are negative where char is signed and would fail the comparison. Tabs and
    // carriage returns count as control bytes here too.
    for (const char byte : bytes)
        EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20)
            << "control byte " << int(byte) << " in " << bytes.constData();
    const QString text = QString::fromUtf8(bytes);
    // Two runs give two end markers. "Hallo" stands only in the helper's text file, so finding it
    // twice shows that a run without speakers takes its words from there. Two "<!--" in all are
    // just the end markers, so the helper's own opener has added none.
    EXPECT_EQ(text.count(QStringLiteral("<!-- /transkript -->")), 2) << bytes.constData();
    EXPECT_EQ(text.count(QStringLiteral("Hallo")), 2) << bytes.constData();
    EXPECT_EQ(text.count(QStringLiteral("<!--")), 2) << bytes.constData();
    EXPECT_FALSE(text.contains(QStringLiteral("{{transcript"))) << bytes.constData();
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Jour fixe\n\n### Transcript\n"))) << bytes.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("Danach.\n"))) << bytes.constData();
}

TEST_F(TranscriptionTest, AFailureMarksThePlaceholderAndKeepsTheRecording)
{
    install();
    // Replaces the working script that install has just written; the model file from install
    // stays, so the run gets past the checks and fails in the helper itself.
    writeStandIn(home, "whisper-cli", "echo 'error: failed_to_load model' >&2\nexit 1\n");
    ASSERT_TRUE(test::writeAacTone(audio, 1.0));
    QSignalSpy ended(part.get(), &Transcription::runEnded);
    ASSERT_TRUE(part->transcribeRecording(audio, note, "tok-1", std::nullopt, false));
    ASSERT_TRUE(waitForEnd(ended));
    // The helper's error line is quoted with its underscores turned into hyphens, as shortMessage
    // does: failed_to_load becomes failed-to-load.
    EXPECT_EQ(rig.status.text(),
        QStringLiteral("Transcription failed: whisper-cli: error: failed-to-load model — the recording stays "
                       "in place."));
    // The whole list is compared, so a failed run leaves exactly one mark and none at its start.
    // The mark ends with the menu command for another try, where the status line tells that the
    // recording is kept.
    EXPECT_EQ(marks,
        QStringList { "tok-1|" + note
            + "|Transcription failed: whisper-cli: error: failed-to-load model — File → “Transcribe "
              "recording”" });
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(audio));
    EXPECT_FALSE(progress.job());
}

TEST_F(TranscriptionTest, OneRunPerNoteAndEachResultEndsOnlyItsOwnRun)
{
    install(true);
    rig.config.diarizationEnabled = false;
    ASSERT_TRUE(test::writeAacTone(audio, 1.0));
    const QString other = home.write("vault/Andere.md", "# Andere\n");
    QSignalSpy ended(part.get(), &Transcription::runEnded);

    // Both notes use the same audio file: what excludes a second run is the note, not the
    // recording.
    const auto first = part->transcribeRecording(audio, note, std::nullopt, std::nullopt, false);
    ASSERT_TRUE(first);
    // A refused call gives no run number and must not emit runEnded, or the count of two further
    // down would be reached too early.
    EXPECT_EQ(part->transcribeRecording(audio, note, std::nullopt, std::nullopt, false), std::nullopt);
    EXPECT_EQ(rig.status.text(),
        QStringLiteral("A transcript of “Jour fixe” is already being made — wait until it is done."));
    const auto second = part->transcribeRecording(audio, other, std::nullopt, std::nullopt, false);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);

    // One of the two ends while the other still runs: the card shows the one still running.
    test::writeFile(home.filePath("go"), "");
    ASSERT_TRUE(waitForEnd(ended));
    ASSERT_TRUE(progress.job()) << "the end of one run cleared the other's progress";
    // Which script wins the mkdir is open, so the expected note follows from the run that ended:
    // if it was the first, the card must show "Andere", otherwise "Jour fixe".
    EXPECT_EQ(progress.job()->note, ended.first()[0].toULongLong() == *first ? "Andere" : "Jour fixe");
    test::writeFile(home.filePath("go2"), "");
    ASSERT_TRUE(waitForEnd(ended, 2));
    EXPECT_FALSE(progress.job());
    ASSERT_EQ(inserted.size(), 2);
    // Compared as sets because the order of the insertions depends on the same race.
    EXPECT_EQ(QSet<QString>({ inserted[0].note, inserted[1].note }), QSet<QString>({ note, other }));
    EXPECT_FALSE(inserted[0].speakerLabelled);
}

// Quitting while the speech-to-text helper works: the helper ends, the run's converted audio goes,
// and the placeholder says the transcription was interrupted.
TEST_F(TranscriptionTest, QuittingEndsTheHelperRemovesItsFilesAndSaysSo)
{
    install();
    // The process number is written aside and then renamed, so the waiting test never reads a
    // half-written file. With exec, sleep takes over the shell's process and keeps that number;
    // otherwise the shell could end and leave the sleep running.
    writeStandIn(home, "whisper-cli",
        "echo $$ > \"$HOME/whisper.pid.part\"; mv \"$HOME/whisper.pid.part\" \"$HOME/whisper.pid\"\n"
        "exec sleep 600\n");
    ASSERT_TRUE(test::writeAacTone(audio, 1.0));
    const auto run = part->transcribeRecording(audio, note, "tok-1", std::nullopt, false);
    ASSERT_TRUE(run);
    const QString pidFile = home.filePath("whisper.pid");
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(pidFile); }, 20000));
    const pid_t helper = pid_t(test::readFile(pidFile).trimmed().toInt());
    const QStringList temporary { "mirvo-transkript-*" };
    // Proves that the converted audio exists at this point; without this, finding none later would
    // say nothing.
    ASSERT_FALSE(QDir(home.path()).entryList(temporary, QDir::Files).isEmpty());

    // No event loop turns between this call and the checks below, so the helper, the files, the
    // mark and the progress must all be settled when it returns.
    part->endRuns();

    // Signal 0 sends nothing and only asks whether the process exists. A child that has ended but
    // was not waited for still exists, so the helper must have been reaped as well. If it does
    // live on, it is killed so that a failing test leaves no sleep of 600 seconds behind.
    const bool helperEnded = ::kill(helper, 0) != 0;
    if (!helperEnded)
        ::kill(helper, SIGKILL);
    EXPECT_TRUE(helperEnded) << "whisper-cli still runs";
    EXPECT_EQ(QDir(home.path()).entryList(temporary, QDir::Files), QStringList());
    EXPECT_EQ(marks,
        QStringList {
            "tok-1|" + note + "|" + transcriptStatusText(TranscriptStatus::transcriptionInterrupted) });
    EXPECT_FALSE(part->isTranscribing(note));
    EXPECT_FALSE(progress.job());
    EXPECT_EQ(QDir(WorkJournal::folder()).entryList(QDir::Files), QStringList());
    // The run's own end, queued before its worker let go, changes nothing more.
    QSignalSpy ended(part.get(), &Transcription::runEnded);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(marks.size(), 1);
}

// With both missing, the helper is named before the model. The same object sees each file as soon
// as it is added, so the answer is worked out anew on each call.
TEST_F(TranscriptionTest, GapsAreNamedHelperFirst)
{
    EXPECT_EQ(part->transcriptionGap(), Transcription::Gap::HelperMissing);
    writeStandIn(home, "whisper-cli", "exit 0\n");
    EXPECT_EQ(part->transcriptionGap(), Transcription::Gap::ModelMissing);
    home.write(".local/share/mirvo/models/ggml-small.bin", "m");
    EXPECT_EQ(part->transcriptionGap(), std::nullopt);
}

TEST_F(TranscriptionTest, WhatCannotStartSaysWhy)
{
    // The audio file is never written in this test, and the refusals still name the helper and
    // then the model. Each one also reaches the placeholder, so the note does not go on promising
    // a transcript.
    EXPECT_EQ(part->transcribeRecording(audio, note, "tok-1", std::nullopt, false), std::nullopt);
    EXPECT_EQ(marks.last(), "tok-1|" + note + "|Transcription not possible — whisper-cli missing");
    writeStandIn(home, "whisper-cli", "exit 0\n");
    EXPECT_EQ(part->transcribeRecording(audio, note, "tok-1", std::nullopt, false), std::nullopt);
    EXPECT_EQ(marks.last(), "tok-1|" + note + "|No model loaded — Settings → Transcription");
    EXPECT_EQ(rig.status.text(),
        QStringLiteral("No Whisper model — load one under Settings → “Transcription”, then File → "
                       "“Transcribe recording”."));

    part->transcribeOpenNoteRecording();
    EXPECT_EQ(rig.status.text(), QStringLiteral("Open a note first to transcribe."));
    EXPECT_EQ(part->prepareReassign(), std::nullopt);
    EXPECT_EQ(rig.status.text(), QStringLiteral("Open a note first to transcribe."));
    rig.note.open(note);
    // One message serves both reasons, and both hold here: the setting is off and no speaker
    // models are installed.
    rig.config.diarizationEnabled = false;
    EXPECT_EQ(part->prepareReassign(), std::nullopt);
    EXPECT_EQ(rig.status.text(),
        QStringLiteral(
            "Speaker identification is off or its models are missing — Settings → Transcription."));
}

TEST_F(TranscriptionTest, ReassignAsksWithTheAttendeeCountAndChecksTheAnswer)
{
    install();
    installSpeakers();
    rig.note.open(note);
    EXPECT_EQ(part->prepareReassign(), std::nullopt);
    EXPECT_EQ(rig.status.text(), QStringLiteral("No transcript of “Jour fixe.m4a” found in this note."));

    // Now the attendee line has no bold marks and three names, which must count as 3. The note is
    // opened again so that the check sees the new text.
    test::writeFile(note, "# Jour fixe\nTeilnehmer: Anna, Ben, Carla\n\n## Transkript\n");
    rig.note.open(note);
    const auto request = part->prepareReassign();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->defaultCount, 3);
    // The answer comes as text and is checked only here, after the request was made. 21 is one
    // above the limit, so no run may start.
    part->reassign(*request, "21");
    EXPECT_EQ(rig.status.text(), QStringLiteral("Enter a number of speakers between 1 and 20."));
    EXPECT_FALSE(part->isTranscribing(note));
}

struct MessageCase
{
    const char *name;
    QString message;
    QString shown;
};

class ShortMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ShortMessage, FitsOneLineOf140Characters)
{
    EXPECT_EQ(Transcription::shortMessage(GetParam().message), GetParam().shown);
}

// 140 characters pass unchanged. 200 are cut to 139 plus the one-character ellipsis, which makes
// 140 again. In the last row the outer spaces go, the line break becomes a space and the
// underscores become hyphens.
INSTANTIATE_TEST_SUITE_P(Messages, ShortMessage,
    testing::Values(MessageCase { "Exactly140", QString(140, 'a'), QString(140, 'a') },
        MessageCase { "LongerIsCut", QString(200, 'b'), QString(139, 'b') + QChar(0x2026) },
        MessageCase { "OneLineNoUnderscores", " whisper-cli: error\nfile_not_found ",
            "whisper-cli: error file-not-found" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
