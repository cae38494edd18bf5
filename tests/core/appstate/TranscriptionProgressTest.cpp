/*
 * Checks how the progress of a transcription is kept and put into words. A job goes through start,
 * update and clear, each change being published by jobChanged, while label, detail and lastPercent
 * are static and work on what they are given. Time comes from a scheduler the tests move by hand,
 * so the moments a stage starts are exact. The language is a global setting, so the tests that
 * compare texts set it first.
 */
#include "core/appstate/TranscriptionProgress.h"

#include "../work/ManualScheduler.h"
#include "core/i18n/Localization.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using Stage = TranscriptionProgress::Stage;

// The order of the members matters: the progress needs the clock and the spy needs the progress,
// and they are destroyed in reverse.
struct Progress
{
    test::ManualScheduler clock;
    TranscriptionProgress progress { clock };
    QSignalSpy published { &progress, &TranscriptionProgress::jobChanged };
};

TEST(TranscriptionProgress, WithoutAJobNothingChanges)
{
    Progress rig;
    rig.progress.update(Stage::speakers(30));
    EXPECT_FALSE(rig.progress.job());
    EXPECT_EQ(rig.published.count(), 0);
}

TEST(TranscriptionProgress, AStageKeepsItsStartWhileOnlyThePercentageMoves)
{
    Progress rig;
    rig.progress.start("Call", 61);
    const QDateTime started = rig.clock.now();
    EXPECT_EQ(rig.progress.job()->stage, Stage::preparing());
    rig.clock.advance(5000);
    rig.progress.update(Stage::transcribing(40));
    EXPECT_EQ(rig.progress.job()->stageStarted, started.addMSecs(5000));
    rig.clock.advance(5000);
    rig.progress.update(Stage::transcribing(40));
    EXPECT_EQ(rig.published.count(), 2) << "a repeated stage publishes nothing";
    rig.progress.update(Stage::transcribing(60));
    rig.progress.update(Stage::transcribing(100));
    EXPECT_EQ(rig.progress.job()->stageStarted, started.addMSecs(5000));
    rig.clock.advance(1000);
    rig.progress.update(Stage::speakers(0));
    // A new stage takes the current moment as its start: 5000 + 5000 + 1000 ms after the job
    // began.
    EXPECT_EQ(rig.progress.job()->stageStarted, started.addMSecs(11000));
    rig.progress.update(Stage::inserting());
    rig.progress.clear();
    EXPECT_FALSE(rig.progress.job());
    // One each for the start, 40, 60 and 100 percent, the speakers, the inserting and the
    // clearing; the repeated 40 adds none.
    EXPECT_EQ(rig.published.count(), 7);
}

TEST(TranscriptionProgress, LabelsEveryStage)
{
    Localization::setActiveLanguage("en");
    EXPECT_EQ(TranscriptionProgress::label(Stage::transcribing(37)), "Transcribing 37 %");
    EXPECT_EQ(TranscriptionProgress::label(Stage::speakers(7)), "Identifying speakers 7 %");
    EXPECT_EQ(TranscriptionProgress::label(Stage::preparing()), "Preparing recording …");
    EXPECT_EQ(TranscriptionProgress::label(Stage::inserting()), "Inserting transcript …");
    Localization::setActiveLanguage("de");
    EXPECT_EQ(TranscriptionProgress::label(Stage::transcribing(37)), "Transkribiere 37 %");
    // Set back because the tests that follow in this process share the language.
    Localization::setActiveLanguage("en");
}

struct DetailCase
{
    const char *name;
    // Without a value the length of the recording is left out of the text.
    std::optional<double> audioSeconds;
    Stage stage;
    int secondsInStage;
    const char *detail;
};

class ProgressDetail : public testing::TestWithParam<DetailCase>
{
};

TEST_P(ProgressDetail, EstimatesOnlyWhenItCan)
{
    const DetailCase &c = GetParam();
    Localization::setActiveLanguage("en");
    const QDateTime start(QDate(2026, 7, 13), QTime(10, 0));
    const TranscriptionProgress::Job job { "Call", c.audioSeconds, c.stage, start };
    EXPECT_EQ(TranscriptionProgress::detail(job, start.addSecs(c.secondsInStage)).toStdString(), c.detail);
}

// The time left is the time spent × the share to do ÷ the share done: 120 s at 50 % leaves 120 s,
// and at 80 % leaves 30 s, which reads as 1 min, while 116 s leaves 29 s. At 9 %, or 14 s into a
// stage, there is no estimate yet. Recording lengths round up, so 61 s are 2 min.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressDetail,
    testing::Values(DetailCase { "preparing", 61, Stage::preparing(), 100, "Call · 2 min recording" },
        DetailCase { "halfway", std::nullopt, Stage::transcribing(50), 120, "Call · about 2 min left" },
        DetailCase { "tooEarlyInTheRun", 59, Stage::transcribing(9), 120, "Call · 1 min recording" },
        DetailCase { "tooEarlyInTheStage", std::nullopt, Stage::speakers(50), 14, "Call" },
        DetailCase {
            "underHalfAMinute", std::nullopt, Stage::speakers(80), 116, "Call · less than a minute left" },
        DetailCase {
            "exactlyHalfAMinute", std::nullopt, Stage::speakers(80), 120, "Call · about 1 min left" },
        DetailCase { "done", std::nullopt, Stage::transcribing(100), 500, "Call" }),
    [](const auto &row) { return std::string(row.param.name); });

struct PercentCase
{
    const char *name;
    const char *chunk;
    std::optional<int> percent;
};

class HelperPercent : public testing::TestWithParam<PercentCase>
{
};

TEST_P(HelperPercent, IsTheLastOneInTheChunk)
{
    EXPECT_EQ(TranscriptionProgress::lastPercent(QString::fromUtf8(GetParam().chunk)), GetParam().percent);
}

// Both the word, in upper or lower case, and the percent sign are needed. Fractions are cut off
// and not rounded, so 99.9 gives 99, and 250 is held to 100.
INSTANTIATE_TEST_SUITE_P(Cases, HelperPercent,
    testing::Values(PercentCase { "equals", "whisper_print_progress_callback: progress = 12.5%", 12 },
        PercentCase { "noEquals", "progress 12.5 %", 12 }, PercentCase { "tight", "Progress=12.5%", 12 },
        PercentCase { "capitals", "PROGRESS =  99.9  %", 99 },
        PercentCase { "last", "progress = 10%\nprogress = 20%\nprogress = 35%\n", 35 },
        PercentCase { "heldTo100", "progress = 250%", 100 },
        PercentCase { "withoutTheWord", "12.5 % done", std::nullopt },
        PercentCase { "noPercentSign", "progress = 12.5", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
