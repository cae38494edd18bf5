#include "platform/media/AudioFiles.h"

#include "support/TestEnv.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// A 16-bit PCM WAV file of the given length, all zeros.
QByteArray wav(int rate, int channels, int frames)
{
    const quint32 data = quint32(frames * channels * 2);
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + data);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    out.append("data");
    u32(data);
    out.append(QByteArray(int(data), '\0'));
    return out;
}

TEST(AudioFiles, ReadsRateAndLengthFromTheHeader)
{
    test::TempHome home;
    const QString path = home.write("take.wav", wav(16000, 1, 16000 * 3 / 2));
    const auto info = AudioFiles::probe(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 16000);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frames, 24000);
    EXPECT_DOUBLE_EQ(*AudioFiles::duration(path), 1.5);
}

TEST(AudioFiles, NoLengthForWhatIsNotAudio)
{
    test::TempHome home;
    EXPECT_FALSE(AudioFiles::duration(home.write("note.m4a", "# not audio\n")));
    EXPECT_FALSE(AudioFiles::duration(home.filePath("missing.m4a")));
    EXPECT_FALSE(AudioFiles::duration(home.write("empty.m4a", "")));
}

} // namespace
} // namespace mirvo
