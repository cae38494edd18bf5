// A configuration file that names a folder leading out of the vault (written by hand, or by an
// earlier version that took one): the window reads it as the default folder, writes nothing outside
// the vault, and says so in the sidebar banner.
#include "ui/support/OutsideFolderNotice.h"

#include "../UiRig.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/appstate/TaskNotes.h"
#include "core/calendar/CalendarService.h"
#include "ui/state/LaunchConfig.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct OutsideCase
{
    const char *name;
    const char *keys; // JSON members added to the file
    const char *dailyFolder; // where today's daily note goes, below the vault
    const char *inbox; // the inbox file, below the vault
    const char *taskNotes; // the task-note folder, below the vault
    const char *notice; // the banner's detail; none when empty
};

class OutsideFolderInTheFile : public ::testing::TestWithParam<OutsideCase>
{
};

TEST_P(OutsideFolderInTheFile, IsReadAsTheDefaultWithANotice)
{
    const OutsideCase &row = GetParam();
    test::UiRig rig;
    test::writeFile(Config::path(),
        QStringLiteral(R"({"vaultPath": "%1", "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60,
            "taskCapture": "inbox", %2})")
            .arg(rig.vault, QString::fromUtf8(row.keys))
            .toUtf8());
    AppState &state = rig.start(LaunchConfig::resolve());
    int settingsOpened = 0;
    OutsideFolderNotice::offer(
        state, state.navigation(), state.status(), [&settingsOpened] { ++settingsOpened; });

    const QDate today = QDate::currentDate();
    const QString daily = state.capture().ensureDailyNote(today);
    EXPECT_EQ(daily,
        rig.vault + u'/' + QString::fromUtf8(row.dailyFolder) + u'/' + CalendarService::formatDate(today)
            + QStringLiteral(".md"));
    EXPECT_TRUE(QFileInfo::exists(daily));
    EXPECT_EQ(state.capture().defaultTaskInbox(), rig.vault + u'/' + QString::fromUtf8(row.inbox));
    EXPECT_EQ(state.taskNotes().taskNotesDir(), rig.vault + u'/' + QString::fromUtf8(row.taskNotes));
    EXPECT_FALSE(QFileInfo::exists(rig.home.filePath(QStringLiteral("draussen"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(rig.vault).filePath(QStringLiteral("../draussen"))));

    const std::optional<AppNotice> &notice = state.navigation().notice();
    if (QByteArray(row.notice).isEmpty()) {
        EXPECT_FALSE(notice.has_value());
        return;
    }
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->title, QStringLiteral("A folder of the configuration lies outside the vault"));
    EXPECT_EQ(notice->detail, QString::fromUtf8(row.notice));
    ASSERT_TRUE(notice->action);
    notice->action();
    EXPECT_EQ(settingsOpened, 1);
}

INSTANTIATE_TEST_SUITE_P(OutsideFolderNotice, OutsideFolderInTheFile,
    ::testing::Values(
        OutsideCase { "DailyNotesTwoLevelsUp", R"("dailyNotesFolder": "../../draussen")", "Tagesnotizen",
            "Inbox.md", "Aufgaben",
            "Daily notes: “../../draussen” lies outside the vault; “Tagesnotizen” is used instead." },
        OutsideCase { "InboxAndTaskNotesOutside",
            R"("taskFolder": "/tmp/draussen", "taskNotesFolder": "x/../../draussen")", "Tagesnotizen",
            "Inbox.md", "Aufgaben",
            "Task notes: “x/../../draussen” lies outside the vault; “Aufgaben” is used instead.\n"
            "Inbox folder: “/tmp/draussen” lies outside the vault; “(Vault root)” is used instead." },
        OutsideCase { "AllInside",
            R"("dailyNotesFolder": "Journal", "taskFolder": "Eingang", "taskNotesFolder": "To/../Dos")",
            "Journal", "Eingang/Inbox.md", "Dos", "" }),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace
