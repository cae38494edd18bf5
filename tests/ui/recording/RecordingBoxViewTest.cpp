/*
 * Drives a recording box through its phases and checks its buttons, callbacks, clock, level strip
 * and drawn bars. Parameter tables cover what follows from a phase or a number alone. The live
 * tests put a real AudioRecorder between a fed tone backend and the box: audio is fed first, then
 * a tick copies the engine's level and length into the box, so a feed without a tick leaves the
 * display as it was. Setting a phase decides whether ticks run by themselves, and returning to
 * ready clears the strip and the clock.
 */
#include "ui/recording/RecordingBoxView.h"
#include "recording/capture/AudioRecorder.h"
#include "ui/recording/CircleButton.h"
#include "ui/style/Brand.h"

#include "ToneCapture.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;
using namespace mirvo::test;

namespace {

using Phase = RecordingBoxPhase;

// ---- buttons by phase ----------------------------------------------------------------------------

struct PhaseRow
{
    const char *name;
    Phase phase;
    const char *shown; // s start, p pause/resume, t stop, r remove
    const char *prominent; // those drawn coral
    const char *pauseSymbol; // the pause button's symbol while shown
    const char *pauseLabel;
    bool ticking;
};

class RecordingBoxPhases : public ::testing::TestWithParam<PhaseRow>
{
};

TEST_P(RecordingBoxPhases, ShowTheirButtons)
{
    const PhaseRow &row = GetParam();
    RecordingBoxView box;
    box.resize(600, 76);
    // From another phase, so that every row really applies its own.
    box.setPhase(row.phase.kind == Phase::Kind::recording ? Phase::paused() : Phase::recording());
    box.setPhase(row.phase);

    const QString shown = QString::fromLatin1(row.shown);
    const QString prominent = QString::fromLatin1(row.prominent);
    const std::pair<QChar, CircleButton *> buttons[] = { { u's', box.startButton() },
        { u'p', box.pauseButton() }, { u't', box.stopButton() }, { u'r', box.cancelButton() } };
    for (const auto &[key, button] : buttons) {
        // The box is not shown in this test, so isVisible would be false for its buttons whatever
        // the phase. isHidden reports whether the button itself was hidden.
        EXPECT_EQ(!button->isHidden(), shown.contains(key)) << key.toLatin1();
        if (!button->isHidden()) {
            EXPECT_EQ(button->isProminent(), prominent.contains(key)) << key.toLatin1();
            EXPECT_EQ(button->diameter(), prominent.contains(key) ? 30 : 26);
        }
    }
    if (shown.contains(u'p')) {
        EXPECT_EQ(box.pauseButton()->symbol(), QString::fromLatin1(row.pauseSymbol));
        EXPECT_EQ(box.pauseButton()->actionLabel(), QString::fromLatin1(row.pauseLabel));
        EXPECT_EQ(box.pauseButton()->toolTip(), QString::fromLatin1(row.pauseLabel));
    }
    EXPECT_EQ(box.isTicking(), row.ticking);

    // The buttons stand at the right margin, 8 apart, centred vertically; the texts end before
    // the leftmost.
    double right = 600 - 14;
    // Goes from right to left, because each button's place depends on the one before it. For
    // ready, start (30 wide) spans 556 to 586, the gap moves the edge to 548, and remove (26 wide)
    // begins at 522. Hidden buttons take no room and no gap.
    for (CircleButton *b : { box.stopButton(), box.pauseButton(), box.startButton(), box.cancelButton() }) {
        if (b->isHidden())
            continue;
        // QRect::right() is the last column inside the rectangle, one less than the edge measured
        // here.
        EXPECT_EQ(b->geometry().right() + 1, right);
        EXPECT_EQ(b->geometry().top(), (76 - b->diameter()) / 2);
        right = b->geometry().left() - 8;
    }
    // Adds back the gap taken after the last button, giving 522 in the ready example; without
    // buttons the texts may run to the margin at 586.
    EXPECT_EQ(box.controlsLeft(), shown.isEmpty() ? 600 - 14 : right + 8);
}

INSTANTIATE_TEST_SUITE_P(All, RecordingBoxPhases,
    ::testing::Values(PhaseRow { "ready", Phase::ready(), "sr", "s", "", "", false },
        PhaseRow { "recording", Phase::recording(), "pt", "t", "pause.fill", "Pause", true },
        PhaseRow { "paused", Phase::paused(), "pt", "t", "play.fill", "Resume", false },
        PhaseRow { "working", Phase::working(QStringLiteral("Saving recording …")), "", "", "", "", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RecordingBoxView, EachButtonCallsItsOwnCallbackAndNothingWithoutOne)
{
    RecordingBoxView box;
    box.resize(600, 76);
    box.show();
    int start = 0, pause = 0, stop = 0, cancel = 0;
    // Without callbacks a press does nothing.
    QTest::mouseClick(box.startButton(), Qt::LeftButton);
    box.setOnStart([&] { ++start; });
    box.setOnPauseToggle([&] { ++pause; });
    box.setOnStop([&] { ++stop; });
    box.setOnCancel([&] { ++cancel; });

    QTest::mouseClick(box.startButton(), Qt::LeftButton);
    QTest::mouseClick(box.cancelButton(), Qt::LeftButton);
    // Pause and stop are hidden in the phase the box starts in, so the phase has to change before
    // they can be clicked.
    box.setPhase(Phase::recording());
    QTest::mouseClick(box.pauseButton(), Qt::LeftButton);
    QTest::mouseClick(box.stopButton(), Qt::LeftButton);
    // The second click counts too, since the button stays usable until the owner sets another
    // phase.
    QTest::mouseClick(box.stopButton(), Qt::LeftButton);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(stop, 2);
    // The box changes no phase itself.
    EXPECT_EQ(box.phase(), Phase::recording());
}

TEST(RecordingBoxView, SwallowsClicksOnThePanel)
{
    QWidget parent;
    parent.resize(700, 200);
    struct Counter : QObject
    {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    // Qt passes a mouse press that a child ignores on to its parent, where this filter would count
    // it; zero therefore means that the box accepted the press.
    parent.installEventFilter(&counter);
    // Declared after its parent, so it is destroyed first and the parent never tries to delete an
    // object on the stack.
    RecordingBoxView box(&parent);
    box.setGeometry(10, 10, 600, 76);
    parent.show();
    // The point is the middle of the box, well left of the buttons, so it hits the bare panel.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(300, 38));
    EXPECT_EQ(counter.presses, 0);
}

// ---- clock and bars ------------------------------------------------------------------------------

struct ClockRow
{
    const char *name;
    double seconds;
    const char *text;
};

class RecordingBoxClock : public ::testing::TestWithParam<ClockRow>
{
};

TEST_P(RecordingBoxClock, ShowsWholeSeconds)
{
    EXPECT_EQ(RecordingBoxView::timeString(GetParam().seconds), QString::fromLatin1(GetParam().text));
}

// Fractions are cut off, not rounded, and the hour appears from 3600 seconds on. 3725.5 is one
// hour, two minutes and 5.5 seconds, hence 1:02:05.
INSTANTIATE_TEST_SUITE_P(All, RecordingBoxClock,
    ::testing::Values(ClockRow { "zero", 0, "00:00" }, ClockRow { "underASecond", 0.99, "00:00" },
        ClockRow { "lastSecondOfTheHour", 3599.9, "59:59" }, ClockRow { "oneHour", 3600, "1:00:00" },
        ClockRow { "pastAnHour", 3725.5, "1:02:05" }, ClockRow { "tenHours", 36000, "10:00:00" }),
    [](const auto &row) { return std::string(row.param.name); });

struct BarRow
{
    const char *name;
    double span;
    int bars;
};

class RecordingBoxBars : public ::testing::TestWithParam<BarRow>
{
};

TEST_P(RecordingBoxBars, FillTheSpan)
{
    EXPECT_EQ(RecordingBoxView::barCount(GetParam().span), GetParam().bars);
}

// With bars 3 wide and 3 apart, n bars need 6n - 3: five fit exactly into 27, and 200 holds 33
// because 34 would need 201. Four bars would fit into 24 as well, yet a span must exceed 24 before
// any are shown. The count stops at 64, one bar per level.
INSTANTIATE_TEST_SUITE_P(All, RecordingBoxBars,
    ::testing::Values(BarRow { "negative", -40, 0 }, BarRow { "narrow", 24, 0 },
        BarRow { "justOver", 24.5, 4 }, BarRow { "fiveBars", 27, 5 }, BarRow { "wide", 200, 33 },
        BarRow { "atMostEveryLevel", 1000, 64 }),
    [](const auto &row) { return std::string(row.param.name); });

// How many separate runs of a colour cross the box's middle row left of the buttons (the bars are
// 3 wide, 3 apart).
int barsIn(RecordingBoxView &box, const QColor &colour)
{
    const QImage image = box.grab().toImage();
    int runs = 0;
    bool inside = false;
    const int y = image.height() / 2;
    // Ends where the buttons begin, so that the coral stop button is not counted as a bar.
    for (int x = 0; x < int(box.controlsLeft()); ++x) {
        const QColor c = image.pixelColor(x, y);
        const bool match = std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
            && std::abs(c.blue() - colour.blue()) < 40;
        // Adds one only where a match begins, so a bar counts once however many pixels wide it is.
        runs += match && !inside;
        inside = match;
    }
    return runs;
}

// ---- the engine's live values ------------------------------------------------------------------

// A running engine over the tone server, its files and log in folders of the test's own.
struct LiveRig
{
    TempHome home;
    QTemporaryDir tmp;
    // Reads tmp, so it must stay below it; in the same way the recorder needs backend and log
    // constructed first.
    ScopedEnv tmpEnv { "TMPDIR", tmp.path().toUtf8() };
    ToneCapture backend;
    RecordingLog log;
    // Held by pointer so that a test can destroy the engine while the box still exists.
    std::unique_ptr<AudioRecorder> recorder = std::make_unique<AudioRecorder>(backend, log);
    RecordingBoxView box;

    LiveRig()
    {
        // The watchdog is not what these tests are about.
        recorder->setWatchdogTiming({ std::chrono::hours(1), std::chrono::hours(1) });
        box.resize(640, 76);
        box.setRecorder(recorder.get());
    }
    // Runs before the members are destroyed, so the backend and the log still exist while the
    // recorder stops. The pointer is null when a test has already released the engine.
    ~LiveRig()
    {
        if (recorder)
            recorder->stop();
    }
};

TEST(RecordingBoxView, TicksMoveTheLevelsAndTheClockAndPauseKeepsThem)
{
    LiveRig rig;
    // start returns an optional that holds a value on failure, so an empty one means that
    // recording began.
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt).has_value());
    rig.box.setPhase(Phase::recording());
    ASSERT_TRUE(rig.box.isTicking());

    // Ten blocks of 4800 frames make 48000, one second at 48 kHz; the five blocks fed later add
    // half a second and bring the clock to 1.5.
    ASSERT_TRUE(rig.backend.feed(10, 4800, 0.5f)); // one second
    rig.box.tick();
    EXPECT_NEAR(rig.box.elapsed(), 1.0, 1e-9);
    EXPECT_GT(rig.box.levels().back(), 0.3f);
    EXPECT_EQ(rig.box.levels().back(), rig.recorder->live().level);
    EXPECT_EQ(rig.box.levels().size(), std::size_t(RecordingBoxView::kLevelCount));
    const float loud = rig.box.levels().back();
    ASSERT_TRUE(rig.backend.feed(5, 4800, 0.1f));
    rig.box.tick();
    // The newest level is last, the one before it moved one place to the left.
    EXPECT_EQ(rig.box.levels()[62], loud);
    EXPECT_LT(rig.box.levels().back(), loud);
    EXPECT_NEAR(rig.box.elapsed(), 1.5, 1e-9);
    // The timer drives the same tick.
    const std::vector<float> before = rig.box.levels();
    // No audio is fed here: a tick shifts the strip even when the engine has nothing new, so a
    // change proves that the timer fired.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.box.levels() != before; }, 2000));

    rig.box.setPhase(Phase::paused());
    EXPECT_FALSE(rig.box.isTicking());
    const std::vector<float> kept = rig.box.levels();
    const double clock = rig.box.elapsed();
    // Just the box was paused, not the engine, so this louder second half would show up if the box
    // still took values from it.
    ASSERT_TRUE(rig.backend.feed(5, 4800, 0.9f));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.box.levels(), kept);
    EXPECT_EQ(rig.box.elapsed(), clock);

    // Back to ready: a flat strip and a clock at zero.
    rig.box.setPhase(Phase::ready());
    EXPECT_EQ(rig.box.levels(), std::vector<float>(RecordingBoxView::kLevelCount, 0.0f));
    EXPECT_EQ(rig.box.elapsed(), 0);
}

TEST(RecordingBoxView, FreezeShowsTheRecordedLengthAndAGoneEngineChangesNothing)
{
    LiveRig rig;
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt).has_value());
    rig.box.setPhase(Phase::recording());
    ASSERT_TRUE(rig.backend.feed(20, 4800, 0.4f));
    rig.box.tick();
    rig.box.setPhase(Phase::working(QStringLiteral("Saving recording …")));
    // These ten blocks arrive after the last tick, which left the clock at 2.0. freezeElapsed has
    // to fetch the length once more to reach 3.0, although the box no longer ticks.
    ASSERT_TRUE(rig.backend.feed(10, 4800, 0.4f));
    rig.box.freezeElapsed();
    EXPECT_NEAR(rig.box.elapsed(), 3.0, 1e-9);

    // Back in a ticking phase, so that the unchanged values below come from the missing engine and
    // not from a phase that ignores ticks.
    rig.box.setPhase(Phase::recording());
    const std::vector<float> levels = rig.box.levels();
    rig.recorder->stop();
    rig.recorder.reset();
    // The box notices by itself that the engine is gone; nobody called setRecorder again.
    EXPECT_EQ(rig.box.recorder(), nullptr);
    rig.box.tick();
    rig.box.freezeElapsed();
    EXPECT_EQ(rig.box.levels(), levels);
    EXPECT_NEAR(rig.box.elapsed(), 3.0, 1e-9);
}

TEST(RecordingBoxView, DrawsCoralBarsWhileRecordingSlateOnesWhilePausedNoneWhileWorking)
{
    LiveRig rig;
    ASSERT_FALSE(rig.recorder->start(false, std::nullopt).has_value());
    rig.box.setPhase(Phase::recording());
    // Each tick appends one level, so this many ticks replace the whole strip with loud values and
    // leave no flat bars from the start.
    for (int i = 0; i < RecordingBoxView::kLevelCount; ++i) {
        ASSERT_TRUE(rig.backend.feed(1, 480, 0.6f));
        rig.box.tick();
    }
    // The bars fill the room between the clock and the buttons, one per level at most.
    const int bars = barsIn(rig.box, Brand::coral());
    EXPECT_GT(bars, 40);
    EXPECT_LE(bars, RecordingBoxView::kLevelCount);

    // Paused and working: no coral bars (paused ones are a faint slate).
    rig.box.setPhase(Phase::paused());
    EXPECT_EQ(barsIn(rig.box, Brand::coral()), 0);

    rig.box.setPhase(Phase::working(QStringLiteral("Transcription running …")));
    EXPECT_EQ(barsIn(rig.box, Brand::coral()), 0);
}

TEST(RecordingBoxView, ANarrowBoxShowsNoBars)
{
    RecordingBoxView box;
    box.setPhase(Phase::recording());
    // By the layout checked above, the two buttons begin at 170 - 14 - 30 - 8 - 26 = 92, and the
    // clock takes its share of what is left of them.
    box.resize(170, 76); // the clock and the two buttons leave no room
    EXPECT_EQ(barsIn(box, Brand::coral()), 0);
}

} // namespace
