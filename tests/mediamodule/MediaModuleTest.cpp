#include "platform/audio/CaptureBackend.h"
#include "platform/media/AacFileWriter.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"
#include "platform/media/MediaCalls.h"
#include "support/AacTone.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace mirvo {
namespace {

// Whether a shared object whose file name holds `name` is mapped into this process.
bool mapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains('/') && line.mid(line.lastIndexOf('/')).contains(name))
            return true;
    return false;
}

// This program reaches the media code as the window module does: through the module beside the
// build's program, loaded on the first call.
TEST(MediaModule, LoadsOnFirstUseThenWritesReadsAndConverts)
{
    test::TempHome home;
    test::ScopedEnv server(
        "PULSE_SERVER", "unix:" + home.filePath(QStringLiteral("no-such-socket")).toUtf8());
    ASSERT_FALSE(mapped("mirvo-media.so"));
    ASSERT_FALSE(mapped("libavcodec"));
    ASSERT_FALSE(mapped("libpulse"));

    // Holding the backend loads nothing; asking it something does.
    const std::unique_ptr<CaptureBackend> backend = soundServerBackend();
    EXPECT_FALSE(mapped("mirvo-media.so"));
    EXPECT_TRUE(backend->deviceIDs().empty());
    EXPECT_TRUE(mapped("mirvo-media.so"));
    EXPECT_TRUE(mapped("libpulse"));
    EXPECT_TRUE(mapped("libavcodec"));

    // The writer, the probe and the decoder of the loaded code, on a real file.
    const QString tone = home.filePath(QStringLiteral("tone.m4a"));
    ASSERT_TRUE(test::writeAacTone(tone, 1.5));
    const std::optional<double> seconds = AudioFiles::duration(tone);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1.5, 0.05);
    EXPECT_EQ(AudioDecoder::holdsNoFrames(tone), std::optional(false));
    const QString wav = home.filePath(QStringLiteral("tone.wav"));
    EXPECT_FALSE(AudioDecoder::convertToWav(tone, wav));
    EXPECT_NEAR(double(QFileInfo(wav).size()), 44 + 1.5 * AudioDecoder::kSampleRate * 2, 3200);

    QString error;
    EXPECT_FALSE(AacFileWriter::create(home.filePath(QStringLiteral("odd.m4a")), 12345, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("odd.m4a"))));
}

// Run from a copy of this program with no module beside it, every call fails and says why; run
// from the build, it makes that copy and runs this test there.
TEST(MediaModule, WithoutTheModuleEveryCallFailsWithTheReason)
{
    test::TempHome home;
    const QString program = QCoreApplication::applicationFilePath();
    const QString module = QFileInfo(program).absolutePath() + QStringLiteral("/../mirvo-media.so");
    if (!QFileInfo::exists(module)) {
        test::ScopedEnv server(
            "PULSE_SERVER", "unix:" + home.filePath(QStringLiteral("no-such-socket")).toUtf8());
        QString error;
        const QString file = home.filePath(QStringLiteral("a.m4a"));
        EXPECT_FALSE(AacFileWriter::create(file, 48000, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Das Medienmodul von Mirvo fehlt")))
            << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
        const auto converted = AudioDecoder::convertToWav(file, home.filePath(QStringLiteral("a.wav")));
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->detail, error);
        EXPECT_FALSE(AudioFiles::duration(file));
        EXPECT_FALSE(AudioDecoder::holdsNoFrames(file));
        const std::unique_ptr<CaptureBackend> backend = soundServerBackend();
        EXPECT_TRUE(backend->deviceIDs().empty());
        EXPECT_FALSE(backend->defaultInput());
        EXPECT_NE(backend->startCapture(1, [](std::span<const CaptureBackend::Buffer>) {}), 0);
        EXPECT_FALSE(backend->createSystemAudioDevice(std::nullopt).error.isEmpty());
        return;
    }
    // A hard link in a folder of its own, on the build's file system.
    QTemporaryDir alone(QFileInfo(program).absolutePath() + QStringLiteral("/alone-XXXXXX"));
    ASSERT_TRUE(alone.isValid());
    QDir(alone.path()).mkpath(QStringLiteral("bin"));
    const QString copy = alone.filePath(QStringLiteral("bin/") + QFileInfo(program).fileName());
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(program, copy));
    }
    QProcess run;
    run.start(
        copy, { QStringLiteral("--gtest_filter=MediaModule.WithoutTheModuleEveryCallFailsWithTheReason") });
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    // The reason reaches the log once, however many calls failed.
    EXPECT_EQ(err.count(QStringLiteral("Das Medienmodul von Mirvo fehlt")), 1) << err.toStdString();
}

} // namespace
} // namespace mirvo
