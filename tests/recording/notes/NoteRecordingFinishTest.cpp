/*
 * Takes recordings from their start to their filing and checks what remains: the audio file beside
 * the note, the status line, the placeholder in the note and the failure log. A test opens a note
 * in the rig, starts through the box or by toggling, feeds audio with speak(), and ends the
 * recording with finishRecording or a second toggle. For a recording with a box, its token links
 * the start to the placeholder line that later shows the outcome. A transcription runs on after
 * the recording has ended and reports through the runEnded signal, so its result is read only
 * after waiting for that. The last test records nothing and looks only at the choice of file name.
 */
#include "platform/media/AudioFiles.h"
#include "support/Wait.h"

#include "NoteRecordingRig.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace mirvo {
namespace {

using test::NoteRecordingRig;

// Builds the expected line with the program's own functions, so the tests compare status, detail
// and token and do not break when a status is worded differently.
QString placeholder(TranscriptStatus status, const QString &token, const QString &detail = {})
{
    return TranscriptText::placeholderLine(transcriptStatusText(status, detail), token);
}

// Two names beside the note are taken, so the recording must become "Meeting (3).m4a" and both
// older files must keep their bytes.
TEST(NoteRecording, TheBoxRoadFilesTheRecordingUnderTheNextFreeNameBesideTheNote)
{
    NoteRecordingRig rig;
    // Installed so that the pending placeholder at the end is the work of finishRecording(false)
    // and not of a missing transcription.
    rig.installTranscription();
    const QString note = rig.openNote(QStringLiteral("Team/Meeting.md"), "# Meeting\n");
    rig.write(QStringLiteral("Team/Meeting.m4a"), "first");
    rig.write(QStringLiteral("Team/Meeting (2).m4a"), "second");

    const QString token = rig.startWithBox();
    ASSERT_TRUE(rig.slot.isRecording());
    EXPECT_EQ(rig.slot.recordingNote(), note);
    EXPECT_EQ(rig.slot.recordingStartedAt(), rig.clock.now());
    EXPECT_EQ(rig.host.calls, (QStringList { "ready", "started" }));
    // The rig's settings have system audio turned off, which the status gives as the reason for
    // recording the microphone only.
    EXPECT_EQ(
        rig.status.text(), QStringLiteral("Recording running (mic only — turned off in Settings): Meeting"));
    ASSERT_TRUE(rig.speak());

    // The box's pause button holds the capture and shows it.
    rig.workflow.togglePause();
    EXPECT_TRUE(rig.recorder.paused());
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::paused());
    rig.workflow.togglePause();
    EXPECT_FALSE(rig.recorder.paused());
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::recording());

    rig.workflow.finishRecording(false);

    EXPECT_FALSE(rig.slot.isRecording());
    EXPECT_FALSE(rig.slot.recordingStartedAt());
    const QString filed = rig.path(QStringLiteral("Team/Meeting (3).m4a"));
    const auto info = AudioFiles::probe(filed);
    ASSERT_TRUE(info) << filed.toStdString();
    // One speak() brings about 48000 frames, so anything from 46976 to 49024 passes. Pausing and
    // resuming without sound in between must not push the count outside that.
    EXPECT_NEAR(double(info->frames), 48000, 1024);
    EXPECT_EQ(rig.read(QStringLiteral("Team/Meeting.m4a")), "first");
    EXPECT_EQ(rig.read(QStringLiteral("Team/Meeting (2).m4a")), "second");
    // The capture was moved, not copied: nothing stays behind in the capture folder.
    EXPECT_TRUE(rig.temporaryRecordings().isEmpty());
    EXPECT_EQ(rig.status.text(), QStringLiteral("Recording saved: Meeting (3).m4a"));
    EXPECT_EQ(rig.host.freezes, 1);
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::working(QStringLiteral("Saving recording …")));
    // The recording heading the editor wrote is saved with the pending placeholder.
    EXPECT_EQ(rig.noteText(note),
        QStringLiteral("# Meeting\n### Recording 10:00\n\n")
            + placeholder(TranscriptStatus::transcriptionPending, token) + u'\n');
    EXPECT_FALSE(rig.transcription.isTranscribing(note));
    // Asked with the name finally chosen, including its "(3)", not with the temporary one.
    EXPECT_TRUE(rig.pause.isOwnEcho(filed));
}

TEST(NoteRecording, AStartedRecordingIsTranscribedIntoItsBlock)
{
    NoteRecordingRig rig;
    rig.installTranscription();
    const QString note = rig.openNote(QStringLiteral("Jour fixe.md"), "# Jour fixe\n");
    // The same entry has two roles: here it puts a waiting box into the note, and further down,
    // while recording, it ends the recording. The start between them has to come from the box
    // itself.
    rig.workflow.toggleRecordingEntry();
    ASSERT_TRUE(rig.host.box);
    const QString token = *rig.host.box;
    rig.workflow.startRecordingBox(token);
    ASSERT_TRUE(rig.speak());
    ASSERT_TRUE(rig.speak());
    // A spy sees only signals sent after it was made, so it must exist before the toggle that
    // starts the run.
    QSignalSpy ended(&rig.transcription, &Transcription::runEnded);

    rig.workflow.toggleRecordingEntry();

    EXPECT_FALSE(rig.slot.isRecording());
    // This and the next checks look at the state before wait() turns the event loop, so the run's
    // end has not been handled yet.
    EXPECT_TRUE(rig.noteText(note).contains(placeholder(TranscriptStatus::transcriptionRunning, token)));
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::working(QStringLiteral("Transcription running …")));
    EXPECT_TRUE(rig.transcription.isTranscribing(note));
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(ended.first().at(1), true);
    const QString text = rig.noteText(note);
    EXPECT_TRUE(text.contains(QStringLiteral("Guten Morgen."))) << text.toStdString();
    // Looks for the tail of the placeholder only, which finds a leftover whatever status text
    // stands before it.
    EXPECT_FALSE(text.contains(QStringLiteral("{{transcript:") + token + QStringLiteral("}}_")))
        << text.toStdString();
}

// A recording that never got a frame: the reason as the engine gave it, cut for the status line
// and the placeholder; nothing is transcribed.
struct NoAudioCase
{
    const char *name;
    int deviceNameLength; // 0: the microphone stays plugged in and the engine gives no reason
    // The text after any cut; status line, placeholder and log must all carry it in this form.
    QString reason;
};

class NoAudio : public testing::TestWithParam<NoAudioCase>
{
};

// A device name of chosen length sets the length of the engine's reason, which brings it exactly
// to the limit of 140 characters or one past it. With length 0 the usual microphone stays and
// simply delivers nothing.
TEST_P(NoAudio, IsFiledReportedAndNotTranscribed)
{
    const NoAudioCase &c = GetParam();
    NoteRecordingRig rig;
    rig.installTranscription();
    std::uint32_t device = rig.mic;
    if (c.deviceNameLength > 0) {
        device = rig.backend.add({ QStringLiteral("long"), QString(c.deviceNameLength, u'm'), { 1 } });
        // Made the default before the recording starts, so that the recorder opens this device and
        // its name ends up in the reason.
        rig.backend.setDefaultInput(device);
    }
    const QString note = rig.openNote(QStringLiteral("Jour fixe.md"), "# Jour fixe\n");
    const QString token = rig.startWithBox();
    ASSERT_TRUE(rig.slot.isRecording());
    if (c.deviceNameLength > 0) {
        rig.backend.unplug(device);
        // The loss reaches the recorder with a delay. Finishing before it is noted would file the
        // recording under the general reason instead of the device's.
        ASSERT_TRUE(test::waitUntil([&] { return rig.recorder.issue().has_value(); }));
    }

    // Called with true, unlike the other tests here, and still no transcription may begin, since
    // there is nothing to transcribe.
    rig.workflow.finishRecording(true);

    EXPECT_EQ(rig.status.text(), QStringLiteral("Recording without audio: ") + c.reason);
    EXPECT_TRUE(rig.noteText(note).contains(placeholder(TranscriptStatus::noAudio, token, c.reason)))
        << rig.noteText(note).toStdString();
    // A file is kept even with no frame in it, and the log names it.
    EXPECT_TRUE(QFileInfo::exists(rig.path(QStringLiteral("Jour fixe.m4a"))));
    EXPECT_FALSE(rig.transcription.isTranscribing(note));
    const QString failure = NoteRecordingRig::transcriptionLogText();
    EXPECT_TRUE(failure.contains(c.reason)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("File: ") + rig.path(QStringLiteral("Jour fixe.m4a"))
        + QStringLiteral("\nFrames written: 0\nInput at start: ")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\nSystem audio: off — turned off in Settings")))
        << failure.toStdString();
}

// "Input device " and " disconnected during the recording" hold 47 characters; cut, the reason
// keeps 139 of 141 and ends in "…".
INSTANTIATE_TEST_SUITE_P(NoteRecording, NoAudio,
    testing::Values(
        NoAudioCase { "NoReasonFromTheEngine", 0, QStringLiteral("No audio arrived from the input device") },
        NoAudioCase { "ReasonOf140CharactersKeptWhole", 93,
            QStringLiteral("Input device ") + QString(93, u'm')
                + QStringLiteral(" disconnected during the recording") },
        NoAudioCase { "ReasonOf141CharactersCut", 94,
            QStringLiteral("Input device ") + QString(94, u'm')
                + QStringLiteral(" disconnected during the recordi…") }),
    [](const testing::TestParamInfo<NoAudioCase> &row) { return std::string(row.param.name); });

// System audio is active but delivers nothing. That must not spoil the recording: the status and
// the log mention it, and the note gets the ordinary pending placeholder, not the one for missing
// audio.
TEST(NoteRecording, SilentSystemAudioIsReportedAndTheMicrophoneStillCounts)
{
    NoteRecordingRig rig;
    rig.config.recordSystemAudio.reset(); // absent: on
    const QString note = rig.openNote(QStringLiteral("Jour fixe.md"), "# Jour fixe\n");
    const QString token = rig.startWithBox();
    ASSERT_TRUE(rig.slot.isRecording());
    ASSERT_TRUE(rig.recorder.systemAudioActive());
    // Only the start and the end of the line are fixed; what stands between them is left open.
    EXPECT_TRUE(rig.status.text().startsWith(QStringLiteral("Recording running (mic + system audio, ")))
        << rig.status.text().toStdString();
    EXPECT_TRUE(rig.status.text().endsWith(QStringLiteral("): Jour fixe")));
    ASSERT_TRUE(rig.speak());

    rig.workflow.finishRecording(false);

    const QString issue = rig.recorder.systemAudioIssue().value_or(QString());
    // An empty issue would make the comparisons below nearly meaningless, as they would then match
    // a bare prefix.
    ASSERT_FALSE(issue.isEmpty());
    EXPECT_EQ(rig.status.text(), QStringLiteral("Recording saved (without system audio): ") + issue);
    const QString failure = NoteRecordingRig::transcriptionLogText();
    EXPECT_TRUE(failure.contains(QStringLiteral("no system audio in the recording")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\nNote: ") + issue));
    EXPECT_TRUE(rig.noteText(note).contains(placeholder(TranscriptStatus::transcriptionPending, token)));
}

// The destination comes from the note the slot has held since the start, not from the note open at
// the end.
TEST(NoteRecording, ARecordingIsFiledBesideItsOwnNoteWhileAnotherIsOpen)
{
    NoteRecordingRig rig;
    const QString first = rig.openNote(QStringLiteral("Jour fixe.md"), "# Jour fixe\n");
    rig.workflow.toggleRecording();
    ASSERT_EQ(rig.slot.recordingNote(), first);
    ASSERT_TRUE(rig.speak());
    rig.openNote(QStringLiteral("Other/Planning.md"), "# Planning\n");

    rig.workflow.finishRecording(false);

    EXPECT_TRUE(QFileInfo::exists(rig.path(QStringLiteral("Jour fixe.m4a"))));
    EXPECT_TRUE(QDir(rig.path(QStringLiteral("Other"))).entryList({ "*.m4a" }).isEmpty());
    EXPECT_EQ(rig.status.text(), QStringLiteral("Recording saved: Jour fixe.m4a"));
}

// Recording by toggleRecording uses no box: the editor gets no calls and no phases, and the note
// stays as it was when the recording stops. The text appears only once the run has ended.
TEST(NoteRecording, AMeetingNoteRecordsWithoutBlockAndIsTranscribed)
{
    NoteRecordingRig rig;
    rig.installTranscription();
    const QString note = rig.openNote(QStringLiteral("Meetings/Jour fixe.md"), "# Jour fixe\n");

    rig.workflow.toggleRecording();
    ASSERT_TRUE(rig.slot.isRecording());
    EXPECT_TRUE(rig.host.calls.isEmpty());
    ASSERT_TRUE(rig.speak());
    ASSERT_TRUE(rig.speak());
    QSignalSpy ended(&rig.transcription, &Transcription::runEnded);
    rig.workflow.toggleRecording();

    EXPECT_FALSE(rig.slot.isRecording());
    EXPECT_TRUE(rig.host.calls.isEmpty());
    EXPECT_TRUE(rig.host.phases.isEmpty());
    EXPECT_EQ(rig.noteText(note), QStringLiteral("# Jour fixe\n"));
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(ended.first().at(1), true);
    EXPECT_TRUE(rig.noteText(note).contains(QStringLiteral("Guten Morgen.")));
    EXPECT_TRUE(QFileInfo::exists(rig.path(QStringLiteral("Meetings/Jour fixe.m4a"))));
}

TEST(NoteRecording, ARecordingThatCannotBeFiledStaysWhereItIs)
{
    NoteRecordingRig rig;
    rig.openNote(QStringLiteral("Gone/Jour fixe.md"), "# Jour fixe\n");
    rig.workflow.toggleRecording();
    ASSERT_TRUE(rig.speak());
    // The note's folder went away while recording.
    ASSERT_TRUE(QDir(rig.path(QStringLiteral("Gone"))).removeRecursively());

    rig.workflow.finishRecording(false);

    const QStringList left = rig.temporaryRecordings();
    // Must stop the test when the list is empty, because first() below needs an element.
    ASSERT_EQ(left.size(), 1);
    const QString temporary = QDir(AudioRecorder::captureFolder()).filePath(left.first());
    // The reason in brackets is left open. What matters is the path at the end, by which the user
    // can still find the recording.
    EXPECT_TRUE(rig.status.text().startsWith(QStringLiteral("Recording could not be filed (")));
    EXPECT_TRUE(rig.status.text().endsWith(QStringLiteral(") — it is at ") + temporary))
        << rig.status.text().toStdString();
}

// The first file takes the note's plain name and numbering begins at (2). With the plain name, (2)
// and (3) taken, (4) is next.
TEST(NoteRecording, TheNextFreeNameSkipsEveryTakenOne)
{
    test::TempHome home;
    const QString note = home.write(QStringLiteral("v/Meeting.md"), "x");
    EXPECT_EQ(NoteRecording::recordingDestination(note), home.filePath(QStringLiteral("v/Meeting.m4a")));
    home.write(QStringLiteral("v/Meeting.m4a"), "a");
    home.write(QStringLiteral("v/Meeting (2).m4a"), "b");
    // A dangling link holds its name: a move onto it would write wherever it points.
    QFile::link(home.filePath(QStringLiteral("nowhere")), home.filePath(QStringLiteral("v/Meeting (3).m4a")));
    // QFileInfo::exists follows links and says no for a dangling one, so a check by existence
    // alone would return (3) here.
    EXPECT_EQ(NoteRecording::recordingDestination(note), home.filePath(QStringLiteral("v/Meeting (4).m4a")));
}

} // namespace
} // namespace mirvo
