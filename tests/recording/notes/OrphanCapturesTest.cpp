// The start after a crash that came before a recording was noted in the work journal: its capture
// file is tied to no note. What it recorded is kept where the user is told; a file with no audio
// goes; a capture that a running program still writes is left alone.
#include "recording/notes/OrphanCaptures.h"
#include "core/appstate/StatusModel.h"
#include "platform/media/AudioFiles.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/notes/InterruptedWork.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptRig.h"
#include "support/AacTone.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

const char kName[] = "mirvo-aufnahme-0A1B2C3D-0000-4000-8000-000000000001";

struct Case
{
    const char *name;
    double seconds; // the tone in the planted file; below zero: an empty file
    bool cutShort; // the crash came in the middle of a write: the file ends inside a box
    bool heldOpen; // a running program holds it open, as a recording does
    bool kept; // filed among the recovered recordings
    bool left; // still in the capture folder
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class OrphanCapturesTest : public testing::TestWithParam<Case>
{
};

TEST_P(OrphanCapturesTest, TheStartKeepsWhatWasRecordedAndSaysWhere)
{
    const Case &c = GetParam();
    test::TranscriptRig rig;
    QDir().mkpath(AudioRecorder::captureFolder());
    const QString capture
        = QDir(AudioRecorder::captureFolder()).filePath(QString::fromLatin1(kName) + ".m4a");
    if (c.seconds < 0) {
        test::writeFile(capture, {});
    } else {
        ASSERT_TRUE(test::writeAacTone(capture, c.seconds));
    }
    if (c.cutShort) {
        ASSERT_TRUE(QFile::resize(capture, QFileInfo(capture).size() - 100));
    }
    const QByteArray written = test::readFile(capture);
    QFile held(capture);
    if (c.heldOpen) {
        ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    }

    TranscriptNotes notes(rig.context);
    EXPECT_EQ(InterruptedWork::settle(rig.context, notes), 0);

    const QString recovered
        = QDir(OrphanCaptures::recoveredFolder()).filePath(QString::fromLatin1(kName) + ".m4a");
    EXPECT_EQ(QFileInfo::exists(capture), c.left);
    EXPECT_EQ(QFileInfo::exists(recovered), c.kept);
    if (c.kept) {
        EXPECT_EQ(test::readFile(recovered), written);
        const auto seconds = AudioFiles::duration(recovered);
        ASSERT_TRUE(seconds);
        EXPECT_GE(*seconds, c.cutShort ? 1.0 : c.seconds - 0.1);
        EXPECT_EQ(rig.status.text(),
            "A recording that was interrupted when the program ended could not be matched to a note — what "
            "was "
            "recorded is in "
                + recovered + ".");
    } else {
        EXPECT_EQ(rig.status.text(), "");
    }
    // Settled once: the next start finds nothing more to say.
    held.close();
    if (!c.heldOpen) {
        rig.status.setText({});
        InterruptedWork::settle(rig.context, notes);
        EXPECT_EQ(rig.status.text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Captures, OrphanCapturesTest,
    testing::Values(Case { "TwoSecondsOfAudio", 2.0, false, false, true, false },
        Case { "CutShortInItsLastWrite", 3.0, true, false, true, false },
        Case { "AHeaderWithoutAudio", 0.0, false, false, false, false },
        Case { "AnEmptyFile", -1, false, false, false, false },
        Case { "ARecordingStillGoingOn", 2.0, false, true, false, true }),
    [](const testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
