/*
 * Checks how the speech helper's output is read and how a model file is picked from a folder.
 * Tables of cases supply the input; each case writes its files into a fresh temporary home and
 * compares the result. Input that is broken, missing or of the wrong shape has to give an empty
 * result or a fixed text, not an error.
 */
#include "recording/transcription/WhisperOutput.h"
#include "recording/transcription/ModelChoice.h"

#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TempHome;

struct JsonCase
{
    const char *name;
    QByteArray json;
    QList<TranscriptSegment> segments;
};

class ParseWhisperJSON : public testing::TestWithParam<JsonCase>
{
};

// The parser takes a path, not bytes, so each row goes through a real file.
TEST_P(ParseWhisperJSON, ReadsTheTimedSegments)
{
    TempHome home;
    EXPECT_EQ(WhisperOutput::parseWhisperJSON(home.write("t.json", GetParam().json)), GetParam().segments);
}

// Offsets are milliseconds and become seconds: 2500 gives 2.5. Texts are trimmed first, so one of
// blanks alone is dropped like one that is not a string, while a missing or non-numeric offset
// keeps its segment with 0. Broken JSON gives nothing, even where the beginning was readable.
INSTANTIATE_TEST_SUITE_P(Files, ParseWhisperJSON,
    testing::Values(JsonCase { "Segments",
                        R"({"transcription":[{"offsets":{"from":0,"to":2500},"text":" Hallo zusammen. "},
                {"offsets":{"from":2500,"to":4100},"text":"Wie geht's?\n"}]})",
                        { { 0, 2.5, "Hallo zusammen." }, { 2.5, 4.1, "Wie geht's?" } } },
        JsonCase { "EmptyAndNonStringTextsSkipped",
            R"({"transcription":[{"offsets":{"from":0,"to":1},"text":"  "},{"text":7},{"offsets":{"from":10,"to":20},"text":"ja"}]})",
            { { 0.01, 0.02, "ja" } } },
        JsonCase { "MissingOffsetsCountAsZero",
            R"({"transcription":[{"text":"a"},{"offsets":{"from":"x"},"text":"b"}]})",
            { { 0, 0, "a" }, { 0, 0, "b" } } },
        JsonCase { "NoTranscriptionKey", R"({"result":{"language":"de"}})", {} },
        JsonCase { "NotAnArrayOfObjects", R"({"transcription":[1,2]})", {} },
        JsonCase { "TopLevelArray", R"([{"text":"a"}])", {} },
        JsonCase { "BrokenJson", R"({"transcription":[{"te)", {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ParseWhisperJSON, AMissingFileGivesNoSegments)
{
    TempHome home;
    EXPECT_TRUE(WhisperOutput::parseWhisperJSON(home.filePath("none.json")).isEmpty());
}

TEST(WhisperSummary, KeepsTheTimingAndHardwareLines)
{
    // The progress line also begins with "whisper_print_" yet must be dropped, so a test for that
    // prefix alone would not do. Kept lines lose their outer blanks and the carriage return; the
    // spacing inside them stays.
    const QString output = QStringLiteral("whisper_init_from_file: loading model\n"
                                          "  system_info: n_threads = 8 / 8 | AVX = 1\r\n"
                                          "whisper_print_progress_callback: progress = 50%\n"
                                          "ggml_metal_init: loaded kernel_add 0x1\n"
                                          "whisper_print_timings:     load time =   120.00 ms\n"
                                          "whisper_print_timings:    total time =  9000.00 ms\n");
    EXPECT_EQ(WhisperOutput::whisperSummary(output),
        QStringLiteral("system_info: n_threads = 8 / 8 | AVX = 1\n"
                       "whisper_print_timings:     load time =   120.00 ms\n"
                       "whisper_print_timings:    total time =  9000.00 ms"));
    EXPECT_EQ(WhisperOutput::whisperSummary("progress = 10%\n"), QStringLiteral("(no timing in the output)"));
}

TEST(FileSize, ShortTextOrNotReadable)
{
    TempHome home;
    // The decimal separator follows the locale, so it is fixed to get "1.5" for 1500 bytes on each
    // machine.
    test::ScopedLocale locale("en_US.UTF-8");
    EXPECT_EQ(WhisperOutput::fileSize(home.write("a.bin", QByteArray(1500, 'x'))), QStringLiteral("1.5 kB"));
    EXPECT_EQ(WhisperOutput::fileSize(home.filePath("gone.bin")), QStringLiteral("not readable"));
}

// Without a configured name the choice is automatic; without a chosen one, no model may be found.
struct ChoiceCase
{
    const char *name;
    QStringList files;
    std::optional<QString> configured;
    std::optional<QString> chosen;
};

class ModelChoiceTest : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P(ModelChoiceTest, ChoosesTheModelFile)
{
    TempHome home;
    const QString dir = home.filePath("models");
    // Made even when a row lists no files, so that "EmptyFolder" meets an empty folder and not a
    // missing one.
    QDir().mkpath(dir);
    // A configured name must never reach out of the folder, even to a file that is there.
    home.write("outside.bin", "x");
    for (const QString &file : GetParam().files)
        home.write("models/" + file, "x");
    const auto chosen = ModelChoice::activeModel(dir, GetParam().configured);
    if (GetParam().chosen)
        EXPECT_EQ(chosen, dir + "/" + *GetParam().chosen);
    else
        EXPECT_EQ(chosen, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Folders, ModelChoiceTest,
    testing::Values(ChoiceCase { "TurboBeatsBase", { "ggml-base.bin", "ggml-large-v3-turbo-q8_0.bin" }, {},
                        "ggml-large-v3-turbo-q8_0.bin" },
        ChoiceCase { "MediumBeforeSmall", { "ggml-small.bin", "ggml-medium.bin" }, {}, "ggml-medium.bin" },
        ChoiceCase { "NoWordTakesTheFirstByName", { "zeta.bin", "Alpha.BIN", "beta.bin" }, {}, "Alpha.BIN" },
        ChoiceCase {
            "OtherExtensionsNeverCount", { "ggml-large.gguf", "seg.onnx", "notes.txt" }, {}, std::nullopt },
        ChoiceCase { "ConfiguredFileWins", { "ggml-base.bin", "ggml-large-v3.bin" }, "ggml-base.bin",
            "ggml-base.bin" },
        ChoiceCase {
            "MissingConfiguredFileFallsBack", { "ggml-tiny.bin" }, "ggml-large-v3.bin", "ggml-tiny.bin" },
        ChoiceCase { "ConfiguredPathOutsideRefused", { "ggml-tiny.bin" }, "../outside.bin", "ggml-tiny.bin" },
        ChoiceCase { "EmptyFolder", {}, {}, std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
