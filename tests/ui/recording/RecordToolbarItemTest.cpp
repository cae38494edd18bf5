#include "ui/recording/RecordToolbarItem.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"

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
    RecordToolbarItem item(state);

    // Idle without a selected file: nothing to record into.
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.text(), QStringLiteral("Recording"));
    EXPECT_EQ(item.toolTip(), kInsertHelp);
    EXPECT_EQ(item.toolButtonStyle(), Qt::ToolButtonIconOnly);

    state.note().setSelectedFile(note);
    EXPECT_TRUE(item.isEnabled());

    // Recording: the clock counts from the start, hours shown, also with no file selected.
    state.note().setSelectedFile(std::nullopt);
    state.recordingSlot().setRecording(note, QDateTime::currentDateTime().addSecs(-3725));
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.toolTip(), QStringLiteral("Stop recording (Ctrl+Alt+R)"));
    EXPECT_EQ(item.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(item.text() == QStringLiteral("1:02:05") || item.text() == QStringLiteral("1:02:06"))
        << item.text().toStdString();
    // It runs on by itself.
    const QString shown = item.text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.text() != shown; }, 3000));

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
    RecordToolbarItem item(state);
    // Without a workflow (console roles, this test) a press does nothing.
    item.click();

    CountingDriver driver;
    state.recordingSlot().setDriver(&driver);
    item.click();
    EXPECT_EQ(driver.entries, 1);
    state.recordingSlot().setDriver(nullptr);
}

TEST(RecordToolbarItem, ClockShowsHours)
{
    EXPECT_EQ(RecordToolbarItem::clockText(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(RecordToolbarItem::clockText(59), QStringLiteral("0:00:59"));
    EXPECT_EQ(RecordToolbarItem::clockText(36061), QStringLiteral("10:01:01"));
}

} // namespace
