// The start after a crash: work the last run of the program noted in the work journal and never
// finished, because a real process holding it was killed with SIGKILL, is said to be interrupted
// in its note; work whose program still runs is left alone.
#include "recording/notes/InterruptedWork.h"
#include "core/appstate/StatusModel.h"
#include "platform/media/AudioFiles.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptRig.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "recording/transcripts/TranscriptText.h"
#include "support/Wait.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace mirvo {
namespace {

struct Case
{
    const char *name;
    const char *kind; // as the journal names it
    TranscriptStatus running; // what the placeholder says while the work runs
    bool killed; // the owner was killed; otherwise it still runs
    TranscriptStatus after; // what the placeholder says after the start
    const char *status; // the status line afterwards; empty: untouched
};

class InterruptedWorkTest : public testing::TestWithParam<Case>
{
};

TEST_P(InterruptedWorkTest, TheStartSaysWhatWasInterrupted)
{
    const Case &c = GetParam();
    test::TranscriptRig rig;
    const QString token = QStringLiteral("1765900000000");
    const QString note = rig.write(QStringLiteral("Meetings/Jour fixe.md"),
        ("# Jour fixe\n\n### Recording 10:00\n\n"
            + TranscriptText::placeholderLine(transcriptStatusText(c.running), token) + "\nAfter.\n")
            .toUtf8());

    QProcess owner;
    owner.start(QStringLiteral(MIRVO_HELPER_PARENT),
        { QStringLiteral("journal"), QString::fromLatin1(c.kind), note, token });
    ASSERT_TRUE(owner.waitForStarted());
    ASSERT_TRUE(test::waitUntil([&] { return owner.canReadLine(); }, 20000));
    ASSERT_EQ(owner.readLine(), "ready\n") << owner.readAllStandardError().toStdString();
    if (c.killed) {
        ::kill(pid_t(owner.processId()), SIGKILL);
        ASSERT_TRUE(owner.waitForFinished());
    }

    TranscriptNotes notes(rig.context);
    const int settled = InterruptedWork::settle(rig.context, notes);

    EXPECT_EQ(settled, c.killed ? 1 : 0);
    EXPECT_EQ(QString::fromUtf8(test::readFile(note)),
        "# Jour fixe\n\n### Recording 10:00\n\n"
            + TranscriptText::placeholderLine(transcriptStatusText(c.after), token) + "\nAfter.\n");
    EXPECT_EQ(rig.status.text(), QString::fromUtf8(c.status));
    // Settled once: the next start finds nothing more.
    EXPECT_EQ(InterruptedWork::settle(rig.context, notes), 0);
    if (!c.killed) {
        owner.kill();
        owner.waitForFinished();
    }
}

INSTANTIATE_TEST_SUITE_P(Journal, InterruptedWorkTest,
    testing::Values(
        Case { "KilledDuringATranscription", "transcription", TranscriptStatus::transcriptionRunning, true,
            TranscriptStatus::transcriptionInterrupted,
            "The transcription of “Jour fixe” was interrupted when the program ended — File → “Transcribe "
            "recording” starts it again." },
        Case { "KilledDuringARecording", "recording", TranscriptStatus::recording, true,
            TranscriptStatus::recordingInterrupted,
            "The recording in “Jour fixe” was interrupted when the program ended." },
        Case { "TranscriptionOfAProgramStillRunning", "transcription", TranscriptStatus::transcriptionRunning,
            false, TranscriptStatus::transcriptionRunning, "" }),
    [](const testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

// A real recording process killed with SIGKILL after three seconds of audio reached its file: the
// next start files what decodes beside the note and says so in the placeholder.
TEST(InterruptedRecording, WhatWasRecordedUpToTheKillIsFiledBesideTheNote)
{
    test::TranscriptRig rig;
    const QString token = QStringLiteral("1765900000000");
    const QString note = rig.write(QStringLiteral("Meetings/Jour fixe.md"),
        ("# Jour fixe\n\n"
            + TranscriptText::placeholderLine(transcriptStatusText(TranscriptStatus::recording), token)
            + "\n")
            .toUtf8());
    QProcess recorder;
    recorder.start(QStringLiteral(MIRVO_HELPER_PARENT), { QStringLiteral("record"), note, token, "3" });
    ASSERT_TRUE(recorder.waitForStarted());
    ASSERT_TRUE(test::waitUntil([&] { return recorder.canReadLine(); }, 30000))
        << recorder.readAllStandardError().toStdString();
    ASSERT_EQ(recorder.readLine(), "ready\n");
    ::kill(pid_t(recorder.processId()), SIGKILL);
    ASSERT_TRUE(recorder.waitForFinished());

    TranscriptNotes notes(rig.context);
    EXPECT_EQ(InterruptedWork::settle(rig.context, notes), 1);

    const QString filed = rig.path(QStringLiteral("Meetings/Jour fixe.m4a"));
    const std::optional<double> seconds = AudioFiles::duration(filed);
    ASSERT_TRUE(seconds) << "nothing decodable was filed";
    EXPECT_GE(*seconds, 2.0);
    EXPECT_EQ(QString::fromUtf8(test::readFile(note)),
        "# Jour fixe\n\n"
            + TranscriptText::placeholderLine(
                transcriptStatusText(TranscriptStatus::recordingRecovered, "Jour fixe.m4a"), token)
            + "\n");
    EXPECT_EQ(rig.status.text(),
        QStringLiteral(
            "The recording in “Jour fixe” was interrupted when the program ended — what was recorded "
            "until then is in Jour fixe.m4a."));
    EXPECT_EQ(QDir(AudioRecorder::captureFolder()).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace mirvo
