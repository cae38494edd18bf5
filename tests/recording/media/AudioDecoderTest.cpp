/*
 * Checks the conversion of recordings to 16 kHz mono WAV files, the reports for failed conversions
 * and the test for recordings without audio. The inputs are generated tones of known length and
 * pitch, so the output can be judged by its header, its duration and the frequency it still holds.
 * toneWav builds the WAV input, and toneShare measures the result.
 */
#include "platform/media/AudioDecoder.h"

#include "platform/media/AudioFiles.h"
#include "support/AacTone.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace mirvo {
namespace {

using test::TempHome;

// How strongly the 16-bit samples hold the given frequency (Goertzel power over the RMS power).
double toneShare(const QByteArray &pcm, double frequency)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    // The factor of the recurrence for this frequency. At 1000 Hz and 16000 samples per second the
    // angle is 22.5 degrees and the factor about 1.848.
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / AudioDecoder::kSampleRate);
    double a = 0, b = 0, energy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = qFromLittleEndian(s[i]) / 32768.0;
        energy += x * x;
        // Each step needs only the two previous values, so a and b carry the whole state.
        const double c = x + k * a - b;
        b = a;
        a = c;
    }
    const double power = a * a + b * b - k * a * b;
    // A pure tone of amplitude A over n samples has a power of about (A·n/2)² and an energy of
    // A²·n/2, which makes the share about 1. Silence has no energy and returns 0 instead of
    // dividing by zero.
    return energy > 0 ? power / (energy * double(n) / 2) : 0;
}

// A 16-bit PCM WAV file of a sine tone in every channel.
QByteArray toneWav(int rate, int channels, double seconds, double frequency)
{
    const int frames = int(seconds * rate);
    // The header takes 44 bytes and each sample two. Three seconds of 44.1 kHz stereo are 132300
    // frames, or 529200 bytes of samples.
    QByteArray out(44 + frames * channels * 2, '\0');
    char *p = out.data();
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out the first eight bytes, which are the tag and this field itself.
    qToLittleEndian<quint32>(quint32(out.size() - 8), p + 4);
    // Writes two tags at once, "WAVE" at offset 8 and "fmt " at offset 12.
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(quint16(channels), p + 22);
    qToLittleEndian<quint32>(quint32(rate), p + 24);
    // Bytes per second, 176400 for 44.1 kHz stereo; the next field holds the bytes per frame, here
    // 4.
    qToLittleEndian<quint32>(quint32(rate * channels * 2), p + 28);
    qToLittleEndian<quint16>(quint16(channels * 2), p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(frames * channels * 2), p + 40);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 16000 is about half of the 16-bit range, so the tone is not clipped.
        const auto v = qint16(16000 * std::sin(2 * std::numbers::pi * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            qToLittleEndian<qint16>(v, p + 44 + (i * channels + c) * 2);
    }
    return out;
}

struct Source
{
    const char *name;
    const char *file;
    bool aac; // the recorder's AAC at 48 kHz mono; otherwise a 44.1 kHz stereo WAV
};

class AudioDecoderConverts : public testing::TestWithParam<Source>
{
};

TEST_P(AudioDecoderConverts, To16kHzMonoPcmKeepingLengthAndTone)
{
    TempHome home;
    const QString input = home.filePath(GetParam().file);
    if (GetParam().aac)
        ASSERT_TRUE(test::writeAacTone(input, 3.0, 48000, 1000));
    else
        test::writeFile(input, toneWav(44100, 2, 3.0, 1000));
    const QString wav = home.filePath("out.wav");
    std::vector<double> progress;
    // No value means success; a failed conversion returns its error here.
    ASSERT_EQ(AudioDecoder::convertToWav(input, wav, [&](double f) { progress.push_back(f); }), std::nullopt);

    const QByteArray bytes = test::readFile(wav);
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The length fields have to match the finished file: everything after the first 8 bytes here,
    // everything after the 44-byte header at offset 40.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1); // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1); // mono
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 16000u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 34), 16);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(bytes.size() - 44));
    // The length survives within an AAC frame's priming, and the tone is still the tone.
    const auto info = AudioFiles::probe(wav);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds(), 3.0, 0.05);
    const QByteArray pcm = bytes.mid(44);
    EXPECT_GT(toneShare(pcm, 1000), 0.8);
    // The second frequency is the counter-check. Samples at 44.1 kHz merely labelled as 16 kHz
    // would move the tone from 1000 to about 363 Hz, and then the check at 1000 would fail.
    EXPECT_LT(toneShare(pcm, 1500), 0.05);
    ASSERT_FALSE(progress.empty());
    // Progress may repeat a value but must not go back, and it has to end at exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, AudioDecoderConverts,
    testing::Values(
        Source { "RecorderAac", "Besprechung.m4a", true }, Source { "StereoWav", "take.wav", false }),
    [](const auto &row) { return std::string(row.param.name); });

struct BadInput
{
    const char *name;
    QByteArray content;
    AudioDecoder::Failure failure;
};

class AudioDecoderBadInput : public testing::TestWithParam<BadInput>
{
};

TEST_P(AudioDecoderBadInput, FailsWithoutLeavingAFile)
{
    TempHome home;
    const QString input = home.write("note.m4a", GetParam().content);
    const QString wav = home.filePath("out.wav");
    const auto error = AudioDecoder::convertToWav(input, wav);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->failure, GetParam().failure);
    EXPECT_FALSE(error->detail.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(wav));
    // A file that cannot be read gives neither yes nor no, so it is not mistaken for an empty
    // recording.
    EXPECT_EQ(AudioDecoder::holdsNoFrames(input), std::nullopt);
}

// Both cases are stored as note.m4a, so the content and not the extension has to cause the
// failure.
INSTANTIATE_TEST_SUITE_P(Files, AudioDecoderBadInput,
    testing::Values(
        BadInput { "MarkdownText", "# Meeting\n\n- [ ] follow up\n", AudioDecoder::Failure::NotReadable },
        BadInput { "EmptyFile", "", AudioDecoder::Failure::NotReadable }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AudioDecoder, AnUnwritableTargetIsReported)
{
    TempHome home;
    const QString m4a = home.filePath("a.m4a");
    ASSERT_TRUE(test::writeAacTone(m4a, 0.5));
    // The input is valid and only the target's folder is missing, so the failure must be blamed on
    // writing and not on reading.
    const auto error = AudioDecoder::convertToWav(m4a, home.filePath("no/such/folder/out.wav"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->failure, AudioDecoder::Failure::WriteFailed);
}

TEST(AudioDecoder, HeaderOnlyRecordingHoldsNoFrames)
{
    TempHome home;
    const QString empty = home.filePath("empty.m4a");
    // Zero seconds give a file that can be opened but holds no audio, unlike the unreadable inputs
    // above.
    ASSERT_TRUE(test::writeAacTone(empty, 0.0));
    EXPECT_EQ(AudioDecoder::holdsNoFrames(empty), true);
    const QString tone = home.filePath("tone.m4a");
    ASSERT_TRUE(test::writeAacTone(tone, 0.2));
    // Even 0.2 seconds count as audio, so a short recording is not taken for an empty one.
    EXPECT_EQ(AudioDecoder::holdsNoFrames(tone), false);
}

} // namespace
} // namespace mirvo
