/*
 * Runs small shell scripts through the helper runner and checks what comes back: the error output
 * on success, an exception with one telling line on failure, and progress reports in between.
 * `run` throws and writes the transcription log when a program fails, while `capture` hands back
 * both outputs and the status and leaves the judgement to its caller. The two text readers, for
 * percentages and for the line that explains a failure, are also tested alone with tables of
 * inputs. Log and scripts live in a temporary home, which each test creates before it runs a
 * program.
 */
#include "recording/transcription/HelperRunner.h"

#include "recording/transcription/StandIn.h"
#include "recording/transcription/TranscriptionError.h"
#include "recording/transcription/TranscriptionLog.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TempHome;
using test::writeStandIn;

// Runs the program and gives the thrown message (empty when it succeeded).
QString failureOf(
    const QString &program, const QString &step = QStringLiteral("whisper-cli"), int timeoutMs = 20000)
{
    // Just this one exception type is turned into text; another type leaves the function and fails
    // the test.
    try {
        HelperRunner::run(program, {}, step, QStringLiteral("Context line"), {}, timeoutMs);
    } catch (const TranscriptionError &error) {
        return error.message;
    }
    // A test that expects a message therefore also fails when the program unexpectedly succeeds.
    return {};
}

// The log path follows the current home, so the test's `TempHome` must still be alive here.
QString logText()
{
    return QString::fromUtf8(test::readFile(TranscriptionLog::filePath()));
}

struct PercentCase
{
    const char *name;
    QByteArray chunk;
    // Empty when the chunk holds no progress that can be read, which differs from 0 percent.
    std::optional<int> percent;
};

class LastPercent : public testing::TestWithParam<PercentCase>
{
};

TEST_P(LastPercent, ReadsTheLastPercentageOfAChunk)
{
    EXPECT_EQ(HelperRunner::lastPercent(GetParam().chunk), GetParam().percent);
}

// Fractions are cut, not rounded (99.9 gives 99), and values above 100 are capped. The last case
// ends with two bytes of an unfinished three-byte UTF-8 character: the whole chunk then gives
// nothing, although its 30% is complete.
INSTANTIATE_TEST_SUITE_P(Chunks, LastPercent,
    testing::Values(PercentCase { "EqualsSign", "whisper_full: progress = 12.5%\n", 12 },
        PercentCase { "NoEqualsAnyCase", "PROGRESS 12.5 %", 12 },
        PercentCase { "LastOfSeveral", "progress = 50%\nprogress = 55%\n", 55 },
        PercentCase { "FractionCutDown", "progress=99.9%", 99 },
        PercentCase { "AboveHundred", "progress = 140%", 100 },
        PercentCase { "WithoutTheWord", "done 45%", std::nullopt },
        PercentCase { "SplitCharacter", "progress = 30% \xe2\x80", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

struct LineCase
{
    const char *name;
    QString text;
    // Empty only when the text has no line with visible characters, as in the last case of the
    // table.
    std::optional<QString> line;
};

class MeaningfulLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(MeaningfulLine, PicksTheLineThatSaysWhatWentWrong)
{
    EXPECT_EQ(HelperRunner::meaningfulLine(GetParam().text), GetParam().line);
}

// The search runs from the end: "closing" has no keyword, so "unable to open file" is taken and
// the earlier "failed once" is not reached. Without a keyword the last line that is not blank is
// used, with blanks and carriage returns at its ends removed.
INSTANTIATE_TEST_SUITE_P(Outputs, MeaningfulLine,
    testing::Values(
        LineCase { "KeywordInTheMiddle", "loading model\nerror: bad magic\nbye\n", "error: bad magic" },
        LineCase {
            "LastKeywordFromTheEnd", "failed once\nok\nunable to open file\nclosing", "unable to open file" },
        LineCase { "NoKeywordGivesTheLast", "one\n  two  \nthree\n\n", "three" },
        LineCase { "WindowsLineEnds", "a\r\nNo such file\r\nb\r\n", "No such file" },
        LineCase { "OnlyBlankLines", " \n\t\n", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(HelperRunner, SuccessGivesTheErrorOutputAndLogsNothing)
{
    TempHome home;
    const QString quiet = writeStandIn(home, "quiet", "exit 0\n");
    // The result is what the program wrote to its error output, so a silent program gives an empty
    // string. The `talker` below shows that standard output is left out.
    EXPECT_EQ(HelperRunner::run(quiet, {}, "step", "ctx"), QString());
    const QString talker = writeStandIn(home, "talker", "echo out; echo 'some info' >&2\n");
    EXPECT_EQ(HelperRunner::run(talker, {}, "step", "ctx"), QStringLiteral("some info\n"));
    EXPECT_FALSE(QFileInfo::exists(TranscriptionLog::filePath()));
}

TEST(HelperRunner, ArgumentsArriveUnchangedWithoutAShell)
{
    TempHome home;
    const QString program = writeStandIn(home, "echoer", "exit 0\n");
    const QStringList args { "-f", "a file with blanks.wav", "$(touch pwned)", "; rm -rf x", "*" };
    HelperRunner::run(program, args, "step", "ctx");
    EXPECT_EQ(test::standInArguments(program), args);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("pwned")));
}

TEST(HelperRunner, NonZeroStatusThrowsTheMeaningfulLineAndLogsEverything)
{
    TempHome home;
    // The telling line sits between two others, so taking the first or the last line would give
    // the wrong message.
    const QString program = writeStandIn(home, "whisper-cli",
        "echo 'loading' >&2; echo 'error: model file broken' >&2; echo 'bye' >&2; exit 1\n");
    EXPECT_EQ(failureOf(program), QStringLiteral("whisper-cli: error: model file broken"));
    const QString log = logText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Mirvo — transcription failed\n")));
    // The log keeps the complete error output below the status, while the exception carries just
    // the chosen line. The command is the bare path because `failureOf` passes no arguments.
    EXPECT_TRUE(log.contains(
        QStringLiteral("\nStep:   whisper-cli\nReason: error: model file broken\n\nContext line\n\n"
                       "Command:\n")
        + program + QStringLiteral("\n\nStatus: 1\n\nloading\nerror: model file broken\nbye\n")))
        << log.toStdString();
}

// A helper that a signal ends is said to have crashed: its last progress line is no reason, a line
// naming an error is.
TEST(HelperRunner, ACrashIsNamedAsOneWithTheErrorLineItLeft)
{
    struct Case
    {
        const char *script;
        const char *failure;
    };
    // `$$` is the script's own process id, so the script itself dies by the signal: 9 for KILL, 15
    // for TERM. In the second case the progress line comes last and must be passed over in favour
    // of the error line before it.
    for (const Case &c :
        { Case { "echo 'progress = 40%' >&2; kill -KILL $$\n", "whisper-cli: crashed (signal 9)" },
            Case { "echo 'error: out of memory' >&2; echo 'progress = 41%' >&2; kill -TERM $$\n",
                "whisper-cli: crashed (signal 15): error: out of memory" } }) {
        SCOPED_TRACE(c.script);
        TempHome home;
        const QString program = writeStandIn(home, "whisper-cli", c.script);
        EXPECT_EQ(failureOf(program), QString::fromUtf8(c.failure));
        EXPECT_TRUE(logText().contains(QStringLiteral("\n\nStatus: crashed (signal ")))
            << logText().toStdString();
    }
}

TEST(HelperRunner, SilentFailureNamesItsStatus)
{
    TempHome home;
    const QString program = writeStandIn(home, "whisper-cli", "exit 3\n");
    // With no output to quote, the exit status itself becomes the reason, and the log says that
    // the error output was empty.
    EXPECT_EQ(failureOf(program), QStringLiteral("whisper-cli: Status 3"));
    EXPECT_TRUE(logText().endsWith(QStringLiteral("\n\n(no output on stderr)\n")));
}

TEST(HelperRunner, MissingProgramCannotBeStarted)
{
    TempHome home;
    const QString missing = home.filePath("libexec/mirvo/whisper-cli");
    const QString message = failureOf(missing);
    // The text after the colon comes from the system and can differ, so only the beginning is
    // compared.
    EXPECT_TRUE(message.startsWith(QStringLiteral("whisper-cli could not be started: ")))
        << message.toStdString();
    // This log ends with the path and has no status line, because no process ever ran.
    EXPECT_TRUE(logText().endsWith(
        QStringLiteral("Context line\n\nCommand could not be started:\n") + missing + "\n"));
}

TEST(HelperRunner, ReportsOnePercentagePerChunkAsItArrives)
{
    TempHome home;
    // The script waits for this file, and the progress callback creates it. Reports must therefore
    // arrive while the program is still running; if they were held back until its end, the script
    // would go on waiting.
    const QString go = home.filePath("go");
    // The second chunk is written only once the test has seen the first: the chunks cannot merge.
    const QString program = writeStandIn(home, "whisper-cli",
        "echo 'progress = 45%' >&2\nwhile [ ! -e '" + go.toUtf8()
            + "' ]; do sleep 0.01; done\nprintf 'progress = 50%%\\nprogress = 55%%\\n' >&2\n");
    std::vector<int> seen;
    HelperRunner::run(program, {}, "whisper-cli", "ctx", [&](int percent) {
        seen.push_back(percent);
        if (percent == 45)
            test::writeFile(go, "");
    });
    // 50 is missing on purpose: it shares a chunk with 55, and a chunk reports its last percentage
    // only.
    EXPECT_EQ(seen, (std::vector<int> { 45, 55 }));
}

TEST(HelperRunner, NoProgressLinesStillSucceed)
{
    TempHome home;
    const QString program = writeStandIn(home, "whisper-cli", "echo 'working quietly' >&2\n");
    // Stays at 0 because the callback is not called at all without a percentage, not even with a
    // first or final value.
    int reports = 0;
    HelperRunner::run(program, {}, "whisper-cli", "ctx", [&](int) { ++reports; });
    EXPECT_EQ(reports, 0);
}

TEST(HelperRunner, AProgramThatNeverEndsIsStoppedAtItsDeadline)
{
    TempHome home;
    // `exec` puts `sleep` in the place of the shell, so the process that is stopped is the one
    // that would run for 600 seconds. A `sleep` started as a child could live on after the shell
    // was killed.
    const QString program = writeStandIn(home, "whisper-cli", "echo 'progress = 10%' >&2\nexec sleep 600\n");
    QElapsedTimer clock;
    clock.start();
    // The message gives whole seconds, cut down: 1500 ms is reported as 1.
    EXPECT_EQ(failureOf(program, "whisper-cli", 1500),
        QStringLiteral("whisper-cli: did not finish within 1 seconds and was stopped"));
    // A wide limit for slow machines, still far below the 600 seconds the script would take.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_TRUE(logText().contains(QStringLiteral("Status: stopped at the deadline")));
}

TEST(HelperRunner, CaptureReadsBothOutputs)
{
    TempHome home;
    // The script exits with 2, yet `capture` does not throw: the status is returned together with
    // both outputs, and progress is reported as in `run`.
    const QString program
        = writeStandIn(home, "diar", "echo '0.0 -- 1.0 speaker_00'; echo 'progress = 20%' >&2; exit 2\n");
    std::vector<int> seen;
    const auto out = HelperRunner::capture(program, {}, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(out.standardOutput, "0.0 -- 1.0 speaker_00\n");
    EXPECT_EQ(out.standardError, "progress = 20%\n");
    EXPECT_EQ(out.exitStatus, 2);
    EXPECT_EQ(seen, (std::vector<int> { 20 }));
    const auto missing = HelperRunner::capture(home.filePath("nothing-here"), {});
    // A program that cannot be started has no exit status; -1 takes its place and `failure` is
    // set.
    EXPECT_EQ(missing.exitStatus, -1);
    EXPECT_TRUE(missing.failure);
}

TEST(HelperRunner, PerformanceCoresStayBetweenOneAndEight)
{
    // The count depends on the machine, so just its limits can be tested.
    const int cores = HelperRunner::performanceCores();
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, 8);
}

} // namespace
} // namespace mirvo
