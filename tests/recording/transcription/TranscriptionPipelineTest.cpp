/*
 * Runs the whole transcription path on a real AAC recording, with shell scripts in place of the
 * speech and speaker helpers. The recording is converted to a WAV file, the speech script writes
 * text and JSON next to it, and the speaker spans, if asked for, are matched with the JSON
 * segments to label the text. Conversion and speech failures are thrown and logged, while trouble
 * with the speakers or the JSON leaves the plain text and a note in the log. The fixture collects
 * the progress steps and looks for temporary files left behind.
 */
#include "recording/transcription/TranscriptionPipeline.h"

#include "recording/transcription/StandIn.h"
#include "recording/transcription/TranscriptionError.h"
#include "recording/transcription/TranscriptionLog.h"
#include "support/AacTone.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using Kind = TranscriptionPipeline::Step::Kind;
using test::TempHome;
using test::writeStandIn;

// Offsets are in milliseconds, so the second segment ends at 4.1 s. Each text starts with a blank,
// which must not show up in the labelled result.
const QByteArray kSegmentsJson = R"({"transcription":[
  {"offsets":{"from":0,"to":2000},"text":" Hallo zusammen."},
  {"offsets":{"from":2000,"to":4100},"text":" Wie geht's?"}]})";

// A speech-to-text stand-in that honours the helper's protocol: it reads the WAV it is given
// (refusing anything but RIFF), reports progress on its error output and writes "<base>.txt"
// and "<base>.json".
QByteArray whisperBody(const QByteArray &text, const QByteArray &json, const QByteArray &tail = "exit 0\n")
{
    // The loop finds the output base and the WAV path wherever they stand among the arguments;
    // `writeStandIn` has recorded these before the loop shifts them away. The quoted 'EOT' keeps
    // the shell from expanding `$` or backquotes in the texts, which must not hold a line that is
    // just EOT. `tail` comes last and so decides the exit status.
    return "while [ $# -gt 0 ]; do case \"$1\" in -of) base=\"$2\"; shift;; -f) wav=\"$2\"; shift;; esac; "
           "shift; done\n"
           "[ \"$(head -c 4 \"$wav\")\" = RIFF ] || { echo \"error: $wav is no WAV\" >&2; exit 5; }\n"
           "echo 'whisper_print_progress_callback: progress = 50%' >&2\n"
           "cat > \"$base.txt\" <<'EOT'\n"
        + text + "\nEOT\ncat > \"$base.json\" <<'EOT'\n" + json
        + "\nEOT\n"
          "echo 'whisper_print_timings:    total time =   812.00 ms' >&2\n"
        + tail;
}

class PipelineTest : public testing::Test
{
protected:
    PipelineTest()
    {
        // TMPDIR already names this folder, but it does not exist until here. Keeping it apart
        // from the home's other files lets `leftovers` look at temporary files alone.
        QDir().mkpath(home.filePath("tmp"));
        EXPECT_TRUE(test::writeAacTone(recording, 4.5));
        request.audio = recording;
        // Placeholder content: the speech script does not open the model.
        request.model = home.write("models/ggml-base.bin", "model");
        request.diarize = false;
        request.helperTimeoutMs = 20000;
    }

    void useWhisper(const QByteArray &body) { request.helper = writeStandIn(home, "whisper-cli", body); }
    void useDiarization(const QByteArray &body)
    {
        // Both settings belong together: with `diarize` on and no `diarization` set, the pipeline
        // skips the speakers and notes that.
        request.diarize = true;
        request.diarization = Diarization::Setup { writeStandIn(home, Diarization::kHelperName, body),
            home.write("models/seg.onnx", "s"), home.write("models/emb.onnx", "e") };
    }

    TranscriptionPipeline::Result run()
    {
        // Steps are added to the list, so a test that runs the pipeline twice sees the steps of
        // both runs.
        return TranscriptionPipeline::runPipeline(request, [this](auto s) { steps.push_back(s); });
    }
    QString failure()
    {
        try {
            run();
        } catch (const TranscriptionError &error) {
            return error.message;
        }
        // Empty means the run succeeded, so a comparison with an expected message fails in that
        // case too.
        return {};
    }
    QString log() const { return QString::fromUtf8(test::readFile(TranscriptionLog::filePath())); }
    // The prefix takes in both kinds of temporary file, `mirvo-transkript-` and `mirvo-diar-`.
    QStringList leftovers() const { return QDir(home.filePath("tmp")).entryList({ "mirvo-*" }); }

    // Declared first because `tmp` and `recording` are initialised from it.
    TempHome home;
    test::ScopedEnv tmp { "TMPDIR", home.filePath("tmp").toUtf8() };
    test::ScopedLocale locale { "en_US.UTF-8" };
    QString recording = home.filePath("vault/Besprechung.m4a");
    TranscriptionPipeline::Request request;
    std::vector<TranscriptionPipeline::Step> steps;
};

TEST_F(PipelineTest, TranscribesWithTheHelpersExactArguments)
{
    // The blanks in front and the line end behind are there to show that the text is trimmed.
    useWhisper(whisperBody("  Hallo zusammen. Wie geht's?\n", kSegmentsJson));
    request.language = "en";
    // A single blank is passed on as a prompt; just an empty one is left out, as the next test
    // shows.
    request.prompt = " ";
    EXPECT_EQ(run(), (TranscriptionPipeline::Result { "Hallo zusammen. Wie geht's?", false }));

    const QStringList args = test::standInArguments(request.helper);
    ASSERT_EQ(args.size(), 20);
    // The value after `-of`; its random part is known only after the run, so the full list below
    // is built with it.
    const QString base = args[15];
    EXPECT_TRUE(base.startsWith(home.filePath("tmp/mirvo-transkript-")));
    EXPECT_EQ(args,
        (QStringList { "-m", request.model, "-l", "en", "-t",
            QString::number(HelperRunner::performanceCores()), "-mc", "0", "-et", "2.80", "-fa", "-pp",
            "-otxt", "-oj", "-of", base, "--prompt", " ", "-f", base + ".wav" }));
    // The 0 is reported by the pipeline itself, the 50 comes from the progress line of the script.
    EXPECT_EQ(steps,
        (std::vector<TranscriptionPipeline::Step> { { Kind::Transcribing, 0 }, { Kind::Transcribing, 50 } }));
    const QString text = log();
    EXPECT_TRUE(text.startsWith("Mirvo — transcription succeeded\n"));
    EXPECT_TRUE(
        text.contains("\nwhisper_print_timings:    total time =   812.00 ms\n\nRecording: " + recording));
    // 4.1 is the end of the last segment, 4100 ms, not the 4.5 s length of the recording.
    EXPECT_TRUE(text.endsWith("\n\nTimestamps: 2 segments (0.0–4.1 s)\n")) << text.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(PipelineTest, AnEmptyPromptIsNotPassed)
{
    useWhisper(whisperBody("Text", kSegmentsJson));
    request.prompt = "";
    run();
    EXPECT_FALSE(test::standInArguments(request.helper).contains("--prompt"));
}

TEST_F(PipelineTest, SpeakersLabelTheTranscript)
{
    useWhisper(whisperBody("Hallo zusammen. Wie geht's?", kSegmentsJson));
    // The second segment, 2.0 to 4.1 s, shares 0.1 s with speaker_01 and 2.0 s with speaker_00, so
    // it goes to speaker_00. That speaker is heard second and becomes Speaker 2 despite the lower
    // number.
    useDiarization("echo 'progress 100%' >&2\necho '0.0 -- 2.1 speaker_01'\necho '2.1 -- 4.2 speaker_00'\n");
    request.speakers = 2;
    EXPECT_EQ(run(),
        (TranscriptionPipeline::Result {
            "**Speaker 1:** Hallo zusammen.\n\n**Speaker 2:** Wie geht's?", true }));
    EXPECT_EQ(steps.back(), (TranscriptionPipeline::Step { Kind::Speakers, 100 }));
    EXPECT_TRUE(log().contains("\n----\nDiarization: matched\n"));
    // The number of expected speakers comes from `request.speakers`; the note sets it beside the
    // speakers and spans that were found.
    EXPECT_TRUE(log().endsWith("\n\n2 speakers, 2 spans (speaker count: 2 expected) — 2 transcript segments "
                               "written to the note with "
                               "speaker labels.\n"));
    // The speaker helper read the same 16 kHz audio the speech helper did, as a plain copy.
    EXPECT_TRUE(QFileInfo(test::standInArguments(request.diarization->helper).last())
                    .fileName()
                    .startsWith("mirvo-diar-"));
    EXPECT_TRUE(leftovers().isEmpty());
}

struct DiarizationOutcome
{
    const char *name;
    QByteArray json;
    std::optional<QByteArray> helper; // none: the helper or its models are missing
    // Ends with a line break, so the outcome must match to the end of its line.
    QString noteHead;
};

class PipelineDiarizationFallback : public PipelineTest,
                                    public testing::WithParamInterface<DiarizationOutcome>
{
};

TEST_P(PipelineDiarizationFallback, KeepsThePlainTextAndNotesWhy)
{
    useWhisper(whisperBody("Plain text.", GetParam().json));
    if (GetParam().helper)
        useDiarization(*GetParam().helper);
    else
        request.diarize = true;
    // The `false` says that the text carries no speaker labels; the run still counts as a success.
    EXPECT_EQ(run(), (TranscriptionPipeline::Result { "Plain text.", false }));
    EXPECT_TRUE(log().contains("\n----\nDiarization: " + GetParam().noteHead)) << log().toStdString();
}

// In the last case the span is read correctly, but the cut-off JSON gives no segments to lay it
// over, hence "detected, not matched".
INSTANTIATE_TEST_SUITE_P(Outcomes, PipelineDiarizationFallback,
    testing::Values(DiarizationOutcome { "HelperMissing", kSegmentsJson, std::nullopt, "skipped\n" },
        DiarizationOutcome { "NoSpansRead", kSegmentsJson, "echo 'nothing useful'\n", "no speakers read\n" },
        DiarizationOutcome { "BrokenJsonCannotBeMatched", "{\"transcription\": [",
            "echo '0 -- 3 speaker_00'\n", "detected, not matched\n" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(PipelineTest, HelperTextCannotFormTheProgramsMarkers)
{
    // Removing the inner `<!--` joins the characters around it into a new `<!--`, so a single pass
    // is not enough. The blanks around the removed marks stay, which explains the double blanks in
    // the result.
    useWhisper(whisperBody("Termin <<!--!-- evt:ABC --> morgen",
        R"({"transcription":[{"offsets":{"from":0,"to":2000},"text":"Termin <<!--!-- evt:ABC -->"},
            {"offsets":{"from":2000,"to":4000},"text":"<!--"}, {"offsets":{"from":4000,"to":5000},"text":"morgen"}]})"));
    EXPECT_EQ(run().text, QStringLiteral("Termin  evt:ABC  morgen"));
    useDiarization("echo '0 -- 5 speaker_00'\n");
    // Here the segments are cleaned one by one: the second becomes empty and is dropped, so a
    // single blank stands before "morgen".
    EXPECT_EQ(run(), (TranscriptionPipeline::Result { "**Speaker 1:** Termin  evt:ABC morgen", true }));
}

TEST_F(PipelineTest, BrokenJsonStillGivesTheText)
{
    useWhisper(whisperBody("Text ohne Zeiten.", "not json"));
    // The note text comes from the text file, so the JSON is needed for times and speakers only.
    EXPECT_EQ(run().text, QStringLiteral("Text ohne Zeiten."));
    EXPECT_TRUE(log().endsWith(
        "\n\nTimestamps: none read (check the JSON format) — note text inserted unchanged.\n"));
}

struct FailureCase
{
    const char *name;
    QByteArray whisper;
    QString message;
    // The step named in the log, which the message need not mention, as the empty transcript
    // shows.
    QString logStep;
};

class PipelineFailure : public PipelineTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(PipelineFailure, ThrowsLogsAndLeavesNoTemporaryFile)
{
    useWhisper(GetParam().whisper);
    EXPECT_EQ(failure(), GetParam().message);
    EXPECT_TRUE(log().startsWith("Mirvo — transcription failed\n"));
    EXPECT_TRUE(log().contains("\nStep:   " + GetParam().logStep + "\n"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    // Cleaning up must stop at temporary files: the recording has to survive a failed run.
    EXPECT_TRUE(QFileInfo::exists(recording));
}

// The last script exits with 0 and its JSON is good, but a text of blanks counts as a failure,
// still logged under the speech helper's step.
INSTANTIATE_TEST_SUITE_P(Helpers, PipelineFailure,
    testing::Values(FailureCase { "ExitStatus", "echo 'error: failed to load model' >&2\nexit 1\n",
                        "whisper-cli: error: failed to load model", "whisper-cli" },
        FailureCase { "SilentExit", "exit 3\n", "whisper-cli: Status 3", "whisper-cli" },
        FailureCase { "EmptyText", whisperBody("  \n", kSegmentsJson),
            "Transcript stayed empty — did the recording contain audio?", "whisper-cli" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(PipelineTest, ARecordingThatIsNotAudioFailsAtTheConversion)
{
    useWhisper(whisperBody("x", kSegmentsJson));
    // Replaces the tone with plain text, so the file exists but cannot be decoded.
    test::writeFile(recording, "# not a recording\n");
    EXPECT_TRUE(failure().startsWith("Conversion: the recording is not an audio file that can be read ("));
    EXPECT_TRUE(log().contains("\nStep:   Conversion\n"));
    // The script writes its arguments before anything else, so the missing file shows that it was
    // not started.
    EXPECT_FALSE(QFileInfo::exists(request.helper + ".args"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PipelineTest, AHeaderOnlyRecordingFailsBeforeTheConversion)
{
    useWhisper(whisperBody("x", kSegmentsJson));
    // A length of 0 gives a real audio file without frames. It is caught one step earlier than
    // text posing as audio, so the log names "Recording", not "Conversion".
    ASSERT_TRUE(test::writeAacTone(recording, 0));
    EXPECT_TRUE(failure().startsWith("The recording contains no audio ("));
    EXPECT_TRUE(log().contains("\nStep:   Recording\nReason: Recording contains no audio (0 frames)\n"));
    EXPECT_FALSE(QFileInfo::exists(request.helper + ".args"));
}

TEST_F(PipelineTest, AHelperThatNeverEndsIsStopped)
{
    // One progress line and then silence: having reported progress does not keep the helper from
    // being stopped at the deadline.
    useWhisper("echo 'progress = 5%' >&2\nexec sleep 600\n");
    request.helperTimeoutMs = 1000;
    EXPECT_EQ(failure(), "whisper-cli: did not finish within 1 seconds and was stopped");
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
} // namespace mirvo
