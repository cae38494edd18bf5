/*
 * Covers what can stand between a request to record and a running recording: a request refused
 * outright, the question asked while no model is installed, and a device that does not start. The
 * refusals compare the state before and after the request, so they also notice side effects. The
 * question is answered by the rig with an answer set beforehand, and its "don't ask again" is kept
 * in the user defaults. Wherever a box was waiting and no recording came about, it must be waiting
 * again afterwards.
 */
#include "platform/settings/UserDefaults.h"

#include "NoteRecordingRig.h"

#include <QFileInfo>

namespace mirvo {
namespace {

using Answer = NoteRecording::HintAnswer;
using test::NoteRecordingRig;

// A request that is turned away: what the status says, and that nothing records, nothing reaches
// the note and no report is begun for it.
struct Refusal
{
    const char *name;
    // Runs before the state is noted, so whatever it changes does not count against the request.
    std::function<void(NoteRecordingRig &)> setup;
    std::function<void(NoteRecordingRig &)> request;
    QString status;
    QStringList hostCalls; // what the editor was asked beyond the setup
};

class Refusals : public testing::TestWithParam<Refusal>
{
};

// Takes a picture of the slot, the editor calls, the text and the report file between setup and
// request, and expects only the status and the listed editor calls to differ.
TEST_P(Refusals, SayWhyAndLeaveEverythingAsItWas)
{
    NoteRecordingRig rig;
    rig.installTranscription();
    GetParam().setup(rig);
    const bool wasRecording = rig.slot.isRecording();
    const QStringList callsBefore = rig.host.calls;
    const QString textBefore = rig.note.editorText();
    // The returned text is not used. The same call comes before both looks at the report file, so
    // that they are taken under the same conditions.
    rig.recordingLogText();
    const bool hadReport = QFileInfo::exists(RecordingLog::filePath());

    GetParam().request(rig);

    EXPECT_EQ(rig.status.text(), GetParam().status);
    EXPECT_EQ(rig.slot.isRecording(), wasRecording);
    // Calls are only appended, so skipping the earlier count leaves those the request caused, such
    // as the single "reveal" for a second box.
    EXPECT_EQ(rig.host.calls.mid(callsBefore.size()), GetParam().hostCalls);
    EXPECT_EQ(rig.note.editorText(), textBefore);
    rig.recordingLogText();
    EXPECT_EQ(QFileInfo::exists(RecordingLog::filePath()), hadReport);
    EXPECT_TRUE(rig.asked.isEmpty());
}

// A failing ASSERT_TRUE in these setups leaves only the lambda; the failure is recorded, but the
// test body goes on.
const auto recordingRuns = [](NoteRecordingRig &rig) {
    rig.openNote(QStringLiteral("Jour fixe.md"));
    rig.workflow.toggleRecording();
    ASSERT_TRUE(rig.slot.isRecording());
};
const auto noNoteOpen = [](NoteRecordingRig &) {};
const auto boxWaits = [](NoteRecordingRig &rig) {
    rig.openNote(QStringLiteral("Jour fixe.md"));
    rig.workflow.startRecordingBlock();
    ASSERT_TRUE(rig.host.box);
};

// The token "123" belongs to no box. The expected answers speak of the running recording or the
// missing note, so those conditions are settled before the token matters.
INSTANTIATE_TEST_SUITE_P(NoteRecording, Refusals,
    testing::Values(Refusal { "RecordCommandWhileRecording", recordingRuns,
                        [](NoteRecordingRig &rig) { rig.workflow.startRecordingBlock(); },
                        QStringLiteral("A recording is already running — stop it first."), {} },
        Refusal { "BoxStartWhileRecording", recordingRuns,
            [](NoteRecordingRig &rig) { rig.workflow.startRecordingBox(QStringLiteral("123")); },
            QStringLiteral("A recording is already running — stop it first."), {} },
        Refusal { "RecordCommandWithoutNote", noNoteOpen,
            [](NoteRecordingRig &rig) { rig.workflow.startRecordingBlock(); },
            QStringLiteral("Open a note first to record."), {} },
        Refusal { "BoxStartWithoutNote", noNoteOpen,
            [](NoteRecordingRig &rig) { rig.workflow.startRecordingBox(QStringLiteral("123")); },
            QStringLiteral("Open a note first to record."), {} },
        Refusal { "MeetingRecordingWithoutNote", noNoteOpen,
            [](NoteRecordingRig &rig) { rig.workflow.toggleRecording(); },
            QStringLiteral("Open a note first to record."), {} },
        Refusal { "SecondRecordCommandInTheSameNote", boxWaits,
            [](NoteRecordingRig &rig) { rig.workflow.toggleRecordingEntry(); },
            QStringLiteral("This note already has a waiting recording box."), { QStringLiteral("reveal") } }),
    [](const testing::TestParamInfo<Refusal> &row) { return std::string(row.param.name); });

// The question before recording while no model is installed, and what each answer leads to.
struct HintCase
{
    const char *name;
    bool silencedBefore;
    Answer answer;
    bool asked;
    bool records;
    bool silencedAfter;
    int settingsShown;
};

class HintAnswers : public testing::TestWithParam<HintCase>
{
};

// Follows one answer to its end and then tries a second start: after a refusal to see that the box
// still works, after a recording to see whether the question returns.
TEST_P(HintAnswers, DecideWhetherTheBoxStartsRecording)
{
    const HintCase &c = GetParam();
    NoteRecordingRig rig;
    rig.installHelper(); // but no model
    const QString key = QString::fromLatin1(NoteRecording::kNoTranscriptHintOff);
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (c.silencedBefore)
        defaults.setValue(key, true);
    // Set before the start, because the question is asked and answered within startRecordingBox.
    rig.answer = c.answer;
    rig.openNote(QStringLiteral("Jour fixe.md"));
    rig.workflow.startRecordingBlock();
    ASSERT_TRUE(rig.host.box);
    const QString token = *rig.host.box;

    rig.workflow.startRecordingBox(token);

    // Compares the whole list, so asking twice would fail as well as not asking.
    EXPECT_EQ(rig.asked, c.asked ? QList { Transcription::Gap::ModelMissing } : QList<Transcription::Gap> {});
    EXPECT_EQ(rig.slot.isRecording(), c.records);
    EXPECT_EQ(rig.host.calls.contains(QStringLiteral("started")), c.records);
    EXPECT_EQ(defaults.boolValue(key), c.silencedAfter);
    EXPECT_EQ(rig.settingsShown, c.settingsShown);
    if (!c.records) {
        // The box stays waiting, and a later start is a fresh attempt for it.
        EXPECT_EQ(rig.host.phases, QList { RecordingBoxPhase::ready() });
        // Only the answer changes; the same token is used again, which shows that the declined
        // start did not use up the box.
        rig.answer = Answer::recordAnyway;
        rig.workflow.startRecordingBox(token);
        EXPECT_TRUE(rig.slot.isRecording());
        EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("started")));
        return;
    }
    // Once told not to ask again, the next recording asks nothing.
    rig.workflow.finishRecording(false);
    // Emptied so that the last check sees only what the second start asked.
    rig.asked.clear();
    // This road has no box, yet it asks the same question and respects the same setting.
    rig.workflow.toggleRecording();
    EXPECT_TRUE(rig.slot.isRecording());
    EXPECT_EQ(rig.asked.isEmpty(), c.silencedAfter);
}

// In the last row the answer is cancel and a recording still starts: the question was silenced
// before, so the answer is never fetched. "RecordAnyway" leaves the setting off, so its second
// start asks again and records again.
INSTANTIATE_TEST_SUITE_P(NoteRecording, HintAnswers,
    testing::Values(HintCase { "RecordAnyway", false, Answer::recordAnyway, true, true, false, 0 },
        HintCase {
            "RecordAnywayAndDontAskAgain", false, Answer::recordAnywayAndDontAskAgain, true, true, true, 0 },
        HintCase { "DownloadModel", false, Answer::downloadModel, true, false, false, 1 },
        HintCase { "Cancel", false, Answer::cancel, true, false, false, 0 },
        HintCase { "AskedNotToAskBefore", true, Answer::cancel, false, true, true, 0 }),
    [](const testing::TestParamInfo<HintCase> &row) { return std::string(row.param.name); });

TEST(NoteRecording, AFailedStartIsReportedAndTheBoxWaitsAgain)
{
    NoteRecordingRig rig;
    rig.installTranscription();
    // The device refuses to start with status 9, the number that must reappear in the description.
    rig.backend.setStartStatus(rig.mic, 9);
    const QString note = rig.openNote(QStringLiteral("Jour fixe.md"));
    rig.startWithBox();

    EXPECT_FALSE(rig.slot.isRecording());
    EXPECT_FALSE(rig.slot.recordingStartedAt());
    const QString description = QStringLiteral("Recording does not start (device does not start (status 9) — "
                                               "USB Mic, 2 channels, 48000 Hz / Hardware: "
                                               "2 Kanäle, 48000 Hz)");
    // The same description has to reach the status line, the recording report and the
    // transcription log, so each can be read without the others.
    EXPECT_EQ(rig.status.text(), QStringLiteral("Recording failed: ") + description);
    const QString report = rig.recordingLogText();
    EXPECT_TRUE(
        report.contains(QStringLiteral("Microphone permission: granted (the sound server asks none)\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Start failed: ") + description)) << report.toStdString();
    const QString failure = NoteRecordingRig::transcriptionLogText();
    EXPECT_TRUE(failure.contains(QStringLiteral("Recording"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(description));
    EXPECT_TRUE(failure.contains(QStringLiteral("\nInput per sound server: "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\nDevice note: none\nSystem audio: turned off in Settings")))
        << failure.toStdString();
    // The box goes back to waiting instead of staying in a recording phase, and the editor was
    // never told "started".
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::ready());
    EXPECT_FALSE(rig.host.calls.contains(QStringLiteral("started")));
    EXPECT_TRUE(rig.temporaryRecordings().isEmpty());
    // The note keeps its waiting line; nothing else was written.
    rig.note.saveNow();
    // Read from the file after saving, since the editor's text may not be on disk before. The
    // search stops ahead of the token, so it fits whichever one the box was given.
    EXPECT_TRUE(rig.noteText(note).contains(QStringLiteral("_Ready to record … {{transcript:")));
}

} // namespace
} // namespace mirvo
