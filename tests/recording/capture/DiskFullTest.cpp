#include "CaptureRig.h"
#include "platform/media/AacFileWriter.h"
#include "platform/media/AudioFiles.h"
#include "recording/notes/NoteRecordingRig.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace mirvo {
namespace {

using test::CaptureRig;

// A disk that fills up, without root: the soft file-size limit of the process (lowered and raised
// again within the hard limit, which needs no privilege). Writing past it fails with EFBIG as a full
// disk fails with ENOSPC, once the signal that would end the process is ignored.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Loud noise: AAC cannot make it small, so the file grows as fast as it can.
float noise(int s, int c, int k, int n)
{
    std::uint32_t x = std::uint32_t(k * 7919 + n * 104729 + s * 31 + c * 17) * 2654435761u;
    x ^= x >> 13;
    return float(x % 2000) / 1000.0f - 1.0f;
}

TEST(CaptureDiskFull, AWriterThatCannotWriteEndsTheRecordingAndKeepsWhatItWrote)
{
    CaptureRig rig;
    rig.recorder->setWatchdogTiming({ std::chrono::milliseconds(100), std::chrono::milliseconds(100) });
    QSignalSpy failed(rig.recorder.get(), &AudioRecorder::writeFailed);
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt));
    const std::uint32_t device = rig.backend.capturing();
    std::optional<QString> stopped;
    std::int64_t frames = 0;
    {
        // Room for a few seconds of audio, a few of its fragments whole.
        FileSizeLimit limit(40000);
        // Seconds of audio until the writer thread meets the limit and the watchdog hears of it.
        ASSERT_TRUE(test::waitUntil(
            [&] {
                rig.backend.feed(device, 25, 960, noise);
                return !failed.isEmpty();
            },
            60000));
        frames = rig.recorder->frames();
        rig.backend.feed(device, 10, 960, noise);
        // Frames no longer advance.
        EXPECT_EQ(rig.recorder->frames(), frames);
        stopped = rig.recorder->stop();
    }
    EXPECT_TRUE(failed.first().at(0).toString().startsWith("could not write the recording — "))
        << failed.first().at(0).toString().toStdString();
    EXPECT_EQ(rig.recorder->writeFailure(), failed.first().at(0).toString());
    EXPECT_EQ(rig.recorder->issue(), failed.first().at(0).toString());
    ASSERT_TRUE(stopped) << "what was written is gone";
    const std::optional<double> seconds = AudioFiles::duration(*stopped);
    ASSERT_TRUE(seconds) << "what was written does not decode";
    EXPECT_GE(*seconds, 1.0);
    EXPECT_LE(*seconds, double(frames) / 48000.0);
    EXPECT_FALSE(rig.logText().contains("no audio from the input device"));
}

// The recording of a note whose disk fills up: it ends at once, the part written so far lies beside
// the note, and the note and the status line say why.
TEST(CaptureDiskFull, ANoteRecordingEndsAtOnceAndSaysWhy)
{
    test::NoteRecordingRig rig;
    rig.recorder.setWatchdogTiming({ std::chrono::milliseconds(100), std::chrono::milliseconds(100) });
    rig.openNote(QStringLiteral("Jour fixe.md"), "# Jour fixe\n");
    const QString token = rig.startWithBox();
    ASSERT_TRUE(rig.slot.isRecording());
    const std::uint32_t device = rig.backend.capturing();
    {
        FileSizeLimit limit(40000);
        ASSERT_TRUE(test::waitUntil(
            [&] {
                rig.backend.feed(device, 25, 960, noise);
                return !rig.slot.isRecording();
            },
            60000));
    }
    const QString reason = *rig.recorder.writeFailure();
    EXPECT_TRUE(reason.startsWith("could not write the recording — ")) << reason.toStdString();
    const QString filed = rig.path(QStringLiteral("Jour fixe.m4a"));
    ASSERT_TRUE(AudioFiles::duration(filed)) << "nothing decodable was kept";
    const QString status = transcriptStatusText(TranscriptStatus::recordingStopped, reason);
    EXPECT_TRUE(rig.noteText(rig.path(QStringLiteral("Jour fixe.md")))
                    .contains(TranscriptText::placeholderLine(status, token)))
        << rig.noteText(rig.path(QStringLiteral("Jour fixe.md"))).toStdString();
    EXPECT_EQ(rig.host.phases.last(), RecordingBoxPhase::working(status));
    EXPECT_EQ(rig.status.text(),
        "Recording stopped: " + reason + " — what was recorded until then is in Jour fixe.m4a.");
    EXPECT_TRUE(rig.temporaryRecordings().isEmpty());
}

TEST(CaptureDiskFull, AFileThatCannotBeCreatedFailsTheStartAndLeavesNothing)
{
    CaptureRig rig;
    // The capture folder is a file: nothing can be created in it, whoever runs the test.
    test::writeFile(AudioRecorder::captureFolder(), "");
    const auto error = rig.recorder->start(false, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().startsWith("Recording does not start (could not create file — "))
        << error->description().toStdString();
    EXPECT_EQ(
        QDir(QFileInfo(AudioRecorder::captureFolder()).path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList { "capture" });
    EXPECT_TRUE(QDir(rig.tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}
TEST(AacFileWriter, ARateAacDoesNotKnowCreatesNoFile)
{
    test::TempHome home;
    const QString path = home.filePath("odd.m4a");
    QString error;
    EXPECT_FALSE(AacFileWriter::create(path, 12345, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace mirvo
