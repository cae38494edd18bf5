#include "CaptureRig.h"
#include "platform/media/AacFileWriter.h"
#include "support/Wait.h"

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

TEST(CaptureDiskFull, AWriterThatCannotWriteBecomesTheIssueAndTheFileGoes)
{
    CaptureRig rig;
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt));
    const std::uint32_t device = rig.backend.capturing();
    std::optional<QString> stopped;
    {
        FileSizeLimit limit(4096);
        // Seconds of audio until the writer thread meets the limit and the mixer hears of it.
        ASSERT_TRUE(test::waitUntil(
            [&] {
                rig.backend.feed(device, 25, 960, noise);
                return rig.recorder->issue().has_value();
            },
            60000));
        const std::int64_t frames = rig.recorder->frames();
        rig.backend.feed(device, 10, 960, noise);
        // Frames no longer advance: the watchdog sees a stall.
        EXPECT_EQ(rig.recorder->frames(), frames);
        stopped = rig.recorder->stop();
    }
    EXPECT_TRUE(rig.recorder->issue()->startsWith("could not write the recording — "))
        << rig.recorder->issue()->toStdString();
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(rig.tempRecordings().isEmpty());
    EXPECT_TRUE(rig.logText().contains(", file no file, note: could not write the recording — "));
}

TEST(CaptureDiskFull, AFileThatCannotBeCreatedFailsTheStartAndLeavesNothing)
{
    CaptureRig rig;
    // The temporary folder is a file: nothing can be created in it, whoever runs the test.
    const QString blocked = rig.tmp.filePath("blocked");
    test::writeFile(blocked, "");
    const test::ScopedEnv tmp("TMPDIR", blocked.toUtf8());
    const auto error = rig.recorder->start(false, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().startsWith("Recording does not start (could not create file — "))
        << error->description().toStdString();
    EXPECT_EQ(QDir(rig.tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "blocked" });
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
