#include "ui/recording/RecordToolbarItem.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "recording/capture/AudioRecorder.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/RecordingPortsOf.h"

#include "ToneCapture.h"

#include "ui/UiRig.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

struct CountingDriver : RecordingSlot::Driver
{
    int entries = 0;
    void toggleRecordingEntry() override { ++entries; }
    void toggleRecording() override { }
    void finishRecording(bool) override { }
};

const QString kInsertHelp = QStringLiteral(
    "Insert recording box at the cursor (Ctrl+Alt+R) — the audio stays local next to the note");

TEST(RecordToolbarItem, OffersTheBoxWhileIdleAndAClockWhileRecording)
{
    UiRig rig;
    AppState &state = rig.start();
    const QString note = rig.put(QStringLiteral("Meeting.md"));
    auto *services = makeRecordingServices(state, std::make_unique<ToneCapture>());
    RecordToolbarItem item(state.recordingSlot(), state.note(), services);

    // Idle without a selected file: nothing to record into.
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.text(), QStringLiteral("Recording"));
    EXPECT_EQ(item.toolTip(), kInsertHelp);
    EXPECT_EQ(item.toolButtonStyle(), Qt::ToolButtonIconOnly);

    state.note().setSelectedFile(note);
    EXPECT_TRUE(item.isEnabled());

    // Recording: the clock shows what the engine recorded, in the recording box's form, not the
    // time since the start (two hours here), also with no file selected.
    auto &tone = static_cast<ToneCapture &>(services->backend());
    ASSERT_FALSE(services->recorder().start(false, std::nullopt));
    ASSERT_TRUE(tone.feed(500, 480, 0.3f)); // five seconds in 10 ms cycles
    state.note().setSelectedFile(std::nullopt);
    state.recordingSlot().setRecording(note, QDateTime::currentDateTime().addSecs(-7200));
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.toolTip(), QStringLiteral("Stop recording (Ctrl+Alt+R)"));
    EXPECT_EQ(item.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(item.text(), QStringLiteral("00:05"));
    // It runs on by itself with the recording.
    ASSERT_TRUE(tone.feed(200, 480, 0.3f));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.text() == QStringLiteral("00:07"); }, 3000))
        << item.text().toStdString();
    services->recorder().stop();

    state.recordingSlot().setRecording(std::nullopt, std::nullopt);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.text(), QStringLiteral("Recording"));
    EXPECT_EQ(item.toolTip(), kInsertHelp);
}

TEST(RecordToolbarItem, APressTogglesTheRecordingThroughTheWorkflowWhenThereIsOne)
{
    UiRig rig;
    AppState &state = rig.start();
    state.note().setSelectedFile(rig.put(QStringLiteral("Meeting.md")));
    RecordToolbarItem item(state.recordingSlot(), state.note(), nullptr);
    // Without a workflow (console roles, this test) a press does nothing.
    item.click();

    CountingDriver driver;
    state.recordingSlot().setDriver(&driver);
    item.click();
    EXPECT_EQ(driver.entries, 1);
    state.recordingSlot().setDriver(nullptr);
}

} // namespace
