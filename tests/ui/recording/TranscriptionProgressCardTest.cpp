/*
 * Drives a progress card through its model and checks the labels and the bar that come of it. The
 * tests call start, update and clear on the TranscriptionProgress and never tell the card what to
 * show; it follows the model. Both share one manual clock, so elapsed time is whatever a test
 * advances it by.
 */
#include "ui/recording/TranscriptionProgressCard.h"
#include "../../core/work/ManualScheduler.h"
#include "core/appstate/TranscriptionProgress.h"
#include "core/i18n/Localization.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The member order matters: the clock comes before the progress that uses it, and the window last
// but for the card it owns. On destruction the window takes the card with it while progress and
// clock still exist.
struct CardRig
{
    CardRig() { Localization::setActiveLanguage("en"); }
    test::ManualScheduler clock;
    TranscriptionProgress progress { clock };
    QWidget window;
    TranscriptionProgressCard &card = *new TranscriptionProgressCard(progress, clock, &window);
    QString text(const char *name) { return card.findChild<QLabel *>(name)->text(); }
    QProgressBar *bar() { return card.findChild<QProgressBar *>("transcriptionBar"); }
};

TEST(TranscriptionProgressCard, FollowsTheJobFromPreparingToTheEnd)
{
    CardRig rig;
    rig.window.show();
    EXPECT_TRUE(rig.card.isHidden());

    // A length of 59 seconds reads as 1 min, so a short recording is not cut down to 0.
    rig.progress.start("Meeting", 59.0);
    EXPECT_FALSE(rig.card.isHidden());
    EXPECT_EQ(rig.text("transcriptionStage"), QString::fromUtf8("Preparing recording …"));
    EXPECT_EQ(rig.text("transcriptionDetail"), QString::fromUtf8("Meeting · 1 min recording"));
    // Without a percentage the bar only says that something happens.
    EXPECT_EQ(rig.bar()->maximum(), 0);

    rig.progress.update(TranscriptionProgress::Stage::transcribing(50));
    EXPECT_EQ(rig.text("transcriptionStage"), "Transcribing 50 %");
    EXPECT_EQ(rig.bar()->maximum(), 100);
    EXPECT_EQ(rig.bar()->value(), 50);

    rig.progress.clear();
    EXPECT_TRUE(rig.card.isHidden());
}

TEST(TranscriptionProgressCard, EstimateAppearsWithTimeAloneBetweenReports)
{
    CardRig rig;
    rig.window.show();
    // Without a known length the detail line holds the title alone.
    rig.progress.start("Meeting", std::nullopt);
    rig.progress.update(TranscriptionProgress::Stage::transcribing(50));
    EXPECT_EQ(rig.text("transcriptionDetail"), "Meeting");
    // Two minutes in the stage at 50 %: two more to go. The card refreshes on its own every five
    // seconds; no new report arrives.
    rig.clock.advance(120'000);
    QTimer *refresh = rig.card.findChild<QTimer *>();
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->interval(), 5000);
    // Advancing the manual clock does not fire a QTimer, so its timeout is raised by hand. The
    // signal is private to QTimer, hence the call by name; the direct connection runs it before
    // the next line.
    QMetaObject::invokeMethod(refresh, "timeout", Qt::DirectConnection);
    EXPECT_EQ(rig.text("transcriptionDetail"), QString::fromUtf8("Meeting · about 2 min left"));
}

} // namespace
