/*
 * Checks when the feedback notice may appear and how its one-minute wait behaves. The shared
 * fixture builds a state in which the moment fits, with a hand-driven clock, settings in a
 * temporary home, and replaceable sources for crash reports and the transcription log. The
 * parameterised test applies one row's change to that state and compares passt() with the row's
 * answer. The delay tests instead call pruefe(), move the clock and watch the notice held by
 * navigation. The moment is built before a test changes anything, so both kinds rely on it reading
 * the current state when asked.
 */
#include "../work/ManualScheduler.h"
#include "core/support/ScopedFeedbackSources.h"

#include "core/appstate/FeedbackMoment.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/TaskModel.h"
#include "core/i18n/Localization.h"
#include "core/support/Feedback.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;

namespace {

// An empty date string leaves the task's date unset, which is how a row gets a done task that
// belongs to no day. The line number also goes into the title, so tasks with different lines
// differ in both.
VaultTask task(TaskStatus status, const char *date, int line)
{
    VaultTask t;
    t.file = QStringLiteral("/vault/Plan.md");
    t.lineIndex = line;
    t.status = status;
    t.title = QStringLiteral("Task %1").arg(line);
    if (*date)
        t.date = QString::fromLatin1(date);
    return t;
}

// The clock stands at 2026-07-13 10:00; five days of use, two tasks of today done, nothing open
// today, the sidebar up, nothing recorded, no notice, no mishaps: the moment fits until a row
// changes one thing.
class FeedbackMomentRig : public ::testing::Test
{
protected:
    // Runs after the fixture's members are built, so the moment already exists when the settings
    // and tasks arrive.
    void SetUp() override
    {
        // The delay test compares the notice title with its English text.
        Localization::setActiveLanguage(QStringLiteral("en"));
        platform::UserDefaults::standard().setValue("feedbackNutzungstage", 5);
        // Two done tasks carry the clock's day. The open one is dated a week later, so it does not
        // count as open today.
        tasks.setAll(TaskModel::TaskList(QList<VaultTask> { task(TaskStatus::done, "2026-07-13", 1),
            task(TaskStatus::done, "2026-07-13", 2), task(TaskStatus::open, "2026-07-20", 3) }));
    }

    // The ASSERT checks return only from this helper, not from the row that calls it; a failure is
    // still recorded for the test.
    void writeLog(const QByteArray &text, const QDateTime &modified)
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Written out first: closing with data still buffered would stamp the file anew.
        ASSERT_TRUE(file.flush());
        // Qt sets file times only on an open file, so this has to happen before the destructor
        // closes it.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    // Members are built in the order they stand here: log needs home, and sources needs log.
    // Reordering them would use a path before it exists.
    test::TempHome home;
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    Navigation navigation;
    RecordingSlot recording;
    TaskModel tasks;
    FeedbackMoment moment { clock, navigation, recording, tasks };
    QList<platform::CrashReport> crashes;
    QString log = home.filePath("transkription.log");
    // The lambda returns the list as it is at the time of the call, so a row can fill crashes
    // after the fixture is built. Its int argument is ignored. Until writeLog runs, the fixture
    // puts nothing at the log path.
    test::ScopedFeedbackSources sources { { [this](int) { return crashes; }, log } };
};

// Row names the fixture in its function type and the fixture takes Row as its parameter, so one of
// them must be declared ahead.
class FeedbackMomentTest;

struct Row
{
    const char *name;
    // Applied once to a freshly set up fixture, so rows cannot influence each other through its
    // members.
    std::function<void(FeedbackMomentTest &)> change;
    bool fits;
};

class FeedbackMomentTest : public FeedbackMomentRig, public ::testing::WithParamInterface<Row>
{
public:
    // For the rows, which change the rig from outside.
    using FeedbackMomentRig::clock;
    using FeedbackMomentRig::crashes;
    using FeedbackMomentRig::navigation;
    using FeedbackMomentRig::recording;
    using FeedbackMomentRig::tasks;
    using FeedbackMomentRig::writeLog;
};

TEST_P(FeedbackMomentTest, Fits)
{
    GetParam().change(*this);
    EXPECT_EQ(moment.passt(), GetParam().fits);
}

// A day is 86,400,000 ms, so 2 gives 2026-07-11 10:00 when the clock stands at its start. A
// negative number lands in the future: -1 gives 2026-07-14 10:00.
QDateTime daysBefore(const FeedbackMomentTest &rig, double days)
{
    return rig.clock->now().addMSecs(-qint64(days * 86'400'000));
}

void crashAt(FeedbackMomentTest &rig, double daysAgo)
{
    rig.crashes = { { QStringLiteral("core.mirvo.1"), daysBefore(rig, daysAgo), QString() } };
}

// Several rows sit on either side of a limit. Four days of use are too few where the fixture's
// five suffice; a crash exactly three days old still blocks, one four days old does not. A
// successful run logged yesterday fits although a failure two days old does not, so a recent log
// alone is no obstacle.
INSTANTIATE_TEST_SUITE_P(Moments, FeedbackMomentTest,
    ::testing::Values(Row { "GoodMoment", [](auto &) {}, true },
        Row { "FourDaysOfUse",
            [](auto &) { platform::UserDefaults::standard().setValue("feedbackNutzungstage", 4); }, false },
        Row { "EndedForGood",
            [](auto &) { platform::UserDefaults::standard().setValue("feedbackFertig", true); }, false },
        Row { "AnotherNotice",
            [](FeedbackMomentTest &r) {
                r.navigation.setNotice(AppNotice { {}, "Saved", {}, "", {}, {}, {} });
            },
            false },
        Row { "Recording",
            [](FeedbackMomentTest &r) { r.recording.setRecording("/vault/Call.md", r.clock->now()); },
            false },
        Row { "SidebarHidden", [](FeedbackMomentTest &r) { r.navigation.setSidebarVisible(false); }, false },
        Row { "OneDoneToday",
            [](FeedbackMomentTest &r) {
                r.tasks.setAll(
                    TaskModel::TaskList(QList<VaultTask> { task(TaskStatus::done, "2026-07-13", 1) }));
            },
            false },
        Row { "DoneOnOtherDays",
            [](FeedbackMomentTest &r) {
                // Three tasks are done, but one is dated yesterday and one has no date, which
                // leaves a single one for today.
                r.tasks.setAll(TaskModel::TaskList(QList<VaultTask> { task(TaskStatus::done, "2026-07-13", 1),
                    task(TaskStatus::done, "2026-07-12", 2), task(TaskStatus::done, "", 3) }));
            },
            false },
        Row { "OpenTaskToday",
            [](FeedbackMomentTest &r) {
                // Only the list for today changes; the two done tasks in the full list stay, so
                // the open task is what tips the answer.
                r.tasks.setToday(
                    TaskModel::TaskList(QList<VaultTask> { task(TaskStatus::open, "2026-07-13", 4) }));
            },
            false },
        Row { "CrashTwoDaysAgo", [](FeedbackMomentTest &r) { crashAt(r, 2); }, false },
        Row { "CrashExactlyThreeDaysAgo", [](FeedbackMomentTest &r) { crashAt(r, 3); }, false },
        Row { "CrashFourDaysAgo", [](FeedbackMomentTest &r) { crashAt(r, 4); }, true },
        Row { "CrashInTheFuture", [](FeedbackMomentTest &r) { crashAt(r, -1); }, false },
        Row { "FailedTranscriptionTwoDaysAgo",
            [](FeedbackMomentTest &r) { r.writeLog("Mirvo — transcription failed\n", daysBefore(r, 2)); },
            false },
        Row { "FailedTranscriptionFourDaysAgo",
            [](FeedbackMomentTest &r) { r.writeLog("Mirvo — transcription failed\n", daysBefore(r, 4)); },
            true },
        Row { "SuccessfulTranscriptionYesterday",
            [](FeedbackMomentTest &r) { r.writeLog("Mirvo — transcription succeeded\n", daysBefore(r, 1)); },
            true }),
    [](const ::testing::TestParamInfo<Row> &row) { return std::string(row.param.name); });

class FeedbackDelayTest : public FeedbackMomentRig
{
};

// The steps add up to 30,000 + 29,999 + 1 = 60,000 ms. The second pruefe() at half time must
// neither queue another look nor restart the wait, or the notice would be missing at the full
// minute.
TEST_F(FeedbackDelayTest, TheNoticeComesAMinuteLaterOnceAndLaterPostponesIt)
{
    moment.pruefe();
    EXPECT_TRUE(moment.isScheduled());
    clock->advance(30'000);
    moment.pruefe(); // ignored while the first look waits
    EXPECT_EQ(clock->pendingCount(), 1);
    clock->advance(29'999);
    EXPECT_FALSE(navigation.notice());
    clock->advance(1);
    ASSERT_TRUE(navigation.notice());
    EXPECT_FALSE(moment.isScheduled());
    EXPECT_EQ(navigation.notice()->title, "Everything for today is done");
    EXPECT_EQ(navigation.notice()->symbol, "checkmark.circle");

    // A notice on screen keeps a second one away.
    moment.pruefe();
    EXPECT_FALSE(moment.isScheduled());

    // Copied before the notice is cleared, because its laterAction is still called afterwards.
    const AppNotice shown = *navigation.notice();
    navigation.setNotice(std::nullopt);
    shown.laterAction();
    EXPECT_EQ(QDateTime::fromString(platform::UserDefaults::standard().value("feedbackSpaeterBis").toString(),
                  Qt::ISODateWithMs),
        clock->now().addDays(7));
    // The screen is empty again, so a visible notice cannot be what stops this call.
    moment.pruefe();
    EXPECT_FALSE(moment.isScheduled());
}

// The conditions have to be looked at again when the wait ends: they held when pruefe() was
// called, and the recording began only after that.
TEST_F(FeedbackDelayTest, AMomentThatPassesDuringTheMinuteShowsNothing)
{
    moment.pruefe();
    recording.setRecording(QStringLiteral("/vault/Call.md"), clock->now());
    clock->advance(FeedbackMoment::kDelayMs);
    EXPECT_FALSE(navigation.notice());
    EXPECT_FALSE(moment.isScheduled());

    // Once the recording ends, the next trigger may start another minute.
    recording.setRecording(std::nullopt, std::nullopt);
    moment.pruefe();
    EXPECT_TRUE(moment.isScheduled());
}

} // namespace
