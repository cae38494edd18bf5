/*
 * Exercises two halves of speaker detection: rewriting a WAV file to the plain 44-byte header, and
 * running a helper on that copy to get speaker spans. The WAV input is built byte by byte, and a
 * shell script takes the helper's place, recording its arguments and printing what the test gives
 * it. TMPDIR points into the test's own home, so a temporary copy left behind can be found there.
 * A helper that fails comes back as an empty span list with its output kept in `raw`, not as an
 * exception.
 */
#include "recording/transcription/Diarization.h"

#include "recording/transcription/StandIn.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TempHome;
using test::writeStandIn;

QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The length field counts the data alone: for "odd" it says 3, yet a zero byte follows so that the
// next chunk starts at an even offset. A reader that skips by the length alone lands one byte
// early.
QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    QByteArray out = id + u32(quint32(data.size())) + data;
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// An extensible-format header (tag 0xFFFE, 40 bytes), a list chunk of odd length and the samples.
QByteArray extensibleWav(const QByteArray &samples)
{
    // Little-endian fields: 1 channel, 0x3e80 = 16000 samples a second, 0x7d00 = 32000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. These 16 bytes and 24 filler bytes make up the
    // 40.
    QByteArray fmt = QByteArray::fromHex("feff"
                                         "0100"
                                         "803e0000"
                                         "007d0000"
                                         "0200"
                                         "1000")
        + QByteArray(24, '\x07');
    QByteArray body = "WAVE" + chunk("fmt ", fmt) + chunk("LIST", "odd") + chunk("data", samples);
    // The outer length leaves out its own 8 bytes: with 6 bytes of samples it is 4 + 48 + 12 + 14
    // = 78.
    return "RIFF" + u32(quint32(body.size())) + body;
}

TEST(CanonicalPCMWav, RewritesToThePlainHeader)
{
    TempHome home;
    test::ScopedEnv tmp("TMPDIR", home.path().toUtf8());
    const QByteArray samples = QByteArray::fromHex("01000200ffff");
    const auto out = Diarization::canonicalPCMWav(home.write("in.wav", extensibleWav(samples)));
    ASSERT_TRUE(out);
    EXPECT_TRUE(QFileInfo(*out).fileName().startsWith("mirvo-diar-"));
    // 42 is 4 for "WAVE", 24 for the format chunk with its head and 14 for the data chunk; the
    // filler and the list chunk are gone.
    const QByteArray expected = "RIFF" + u32(42) + "WAVEfmt " + u32(16)
        + QByteArray::fromHex("0100"
                              "0100"
                              "803e0000"
                              "007d0000"
                              "0200"
                              "1000")
        + "data" + u32(6) + samples;
    EXPECT_EQ(test::readFile(*out), expected);
}

TEST(CanonicalPCMWav, RefusesWhatIsNoWave)
{
    TempHome home;
    // The data chunk still announces 100 bytes, but only 50 of them are left.
    QByteArray truncated = extensibleWav(QByteArray(100, '\1'));
    truncated.chop(50);
    // The last input has a correct outer header but neither a format nor a data chunk.
    for (const QByteArray &bad : { QByteArray("RIFF0000"), QByteArray("RIFF0000AVI xxxxxxxxxx"), truncated,
             "RIFF" + u32(4) + "WAVE" }) {
        EXPECT_EQ(Diarization::canonicalPCMWav(home.write("bad.wav", bad)), std::nullopt)
            << bad.left(12).toStdString();
    }
    EXPECT_EQ(Diarization::canonicalPCMWav(home.filePath("missing.wav")), std::nullopt);
}

class DiarizeTest : public testing::Test
{
protected:
    // The models are only named, not written: the script records their paths without opening them.
    Diarization::Setup setup(const QByteArray &body)
    {
        return { writeStandIn(home, Diarization::kHelperName, body), home.filePath("models/seg.onnx"),
            home.filePath("models/emb.onnx") };
    }
    // Must stay the first member, because the initialisers of `tmp` and `wav` below use it.
    TempHome home;
    test::ScopedEnv tmp { "TMPDIR", home.path().toUtf8() };
    QString wav = home.write("in.wav", extensibleWav(QByteArray(320, '\0')));
};

TEST_F(DiarizeTest, RunsTheHelperWithItsArgumentsAndReadsTheSpans)
{
    const auto s = setup(
        "echo 'progress 50%' >&2\necho '0.000 -- 2.500 speaker_00'\necho '2.500 -- 4.000 speaker_01'\n");
    std::vector<int> seen;
    const auto result = Diarization::diarize(s, wav, 3, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(result.segments, (QList<SpeakerSegment> { { 0, 2.5, 0 }, { 2.5, 4, 1 } }));
    EXPECT_EQ(seen, (std::vector<int> { 50 }));
    const QStringList args = test::standInArguments(s.helper);
    ASSERT_EQ(args.size(), 6);
    const QString threads = QString::number(HelperRunner::performanceCores());
    EXPECT_EQ(args.mid(0, 5),
        (QStringList { "--segmentation.pyannote-model=" + s.segmentationModel,
            "--embedding.model=" + s.embeddingModel, "--clustering.num-clusters=3",
            "--segmentation.num-threads=" + threads, "--embedding.num-threads=" + threads }));
    // The helper got the rewritten copy, which is gone again.
    EXPECT_TRUE(QFileInfo(args[5]).fileName().startsWith("mirvo-diar-"));
    EXPECT_FALSE(QFileInfo::exists(args[5]));
    EXPECT_TRUE(
        result.raw.startsWith("$ sherpa-onnx-offline-speaker-diarization --segmentation.pyannote-model="));
    EXPECT_TRUE(result.raw.endsWith("\n[stderr]\nprogress 50%\n\n[status] 0"));
}

TEST_F(DiarizeTest, WithoutACountItClustersByThresholdAndReadsErrorOutputWhenStdoutIsEmpty)
{
    // Nothing goes to standard output here, so the span has to come from the error output. The
    // speaker keeps the number 2 although no other speaker occurs.
    const auto s = setup("echo '1 -- 2 speaker_02' >&2\n");
    const auto result = Diarization::diarize(s, wav, std::nullopt);
    EXPECT_EQ(result.segments, (QList<SpeakerSegment> { { 1, 2, 2 } }));
    EXPECT_EQ(test::standInArguments(s.helper)[2], QStringLiteral("--clustering.cluster-threshold=0.9"));
}

TEST_F(DiarizeTest, AFailingOrMissingHelperGivesNoSpans)
{
    const auto failing
        = Diarization::diarize(setup("echo 'model not found' >&2; exit 4\n"), wav, std::nullopt);
    EXPECT_TRUE(failing.segments.isEmpty());
    EXPECT_TRUE(failing.raw.endsWith("[stderr]\nmodel not found\n\n[status] 4"));

    Diarization::Setup missing { home.filePath("nowhere"), "a", "b" };
    const auto absent = Diarization::diarize(missing, wav, std::nullopt);
    EXPECT_TRUE(absent.segments.isEmpty());
    EXPECT_TRUE(absent.raw.contains("[stderr]\nHelper could not be started: ")) << absent.raw.toStdString();
    // -1 stands for a program that did not start, so it has no exit status of its own.
    EXPECT_TRUE(absent.raw.endsWith("[status] -1"));
    // Covers both runs above: the rewritten copy goes away after a failing helper and after one
    // that could not start.
    EXPECT_TRUE(QDir(home.path()).entryList({ "mirvo-diar-*" }).isEmpty());
}

} // namespace
} // namespace mirvo
