/*
 * Checks AppState as a whole: what construction reads and saves, and how edits, store signals,
 * midnight, outside writes and settings pass through it. The tests build a state over a fake
 * calendar and a temporary vault, then move a manual clock to fire debounces and delayed saves,
 * while indexing and file watching finish in real time. That is why advancing the clock is often
 * followed by a wait for planning to come to rest, and why counters are set up only after the
 * first index is done.
 */
#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TimelineModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/appstate/WatcherPause.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;
using mirvo::test::waitUntil;

namespace {

// A calendar held in memory. Access is granted and the target calendar is fixed whatever the
// configuration says, so a test varies just the events in byDay and the signals it sends.
class FakeCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return true; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override
    {
        return QString("Lokal/mirvo");
    }
    QList<platform::CalendarEvent> events(const QDate &day) override
    {
        ++reads;
        // A day without an entry gives an empty list, so tests that don't care about events need
        // no setup.
        return byDay.value(day);
    }
    // Another program changed the store.
    void changed()
    {
        // An outside change sends both signals, ownChange() just the first. That difference
        // decides whether a pull starts.
        emit storeChanged();
        emit storeChangedOutside();
    }
    // The store's notice of this program's own write.
    void ownChange() { emit storeChanged(); }

    QHash<QDate, QList<platform::CalendarEvent>> byDay;
    int reads = 0;
};

// The id doubles as the title, and the event lasts one hour: a start at 09:00 ends at 10:00.
platform::CalendarEvent event(const QString &id, const QString &calendar, const QDateTime &start)
{
    platform::CalendarEvent e;
    e.localIdentifier = id;
    e.calendarIdentifier = calendar;
    e.title = id;
    e.start = start;
    e.end = start.addSecs(3600);
    return e;
}

// The fixture's members outlive the state that make() returns, because a test holds it in a local.
// The state can therefore use the calendar for as long as it lives.
class AppStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language and the file cache belong to the process, not to a state, so they are reset
        // before each test. The notices and status texts compared below are the English ones.
        Localization::setActiveLanguage("en");
        VaultFileCache::clearForTesting();
        vault = home.filePath("Vault");
        QDir().mkpath(vault);
    }

    // The first path becomes vaultPath, or an empty string if there are no paths. Without withList
    // the vault list stays unset, which is different from an empty list: AppState fills in and
    // saves the former and leaves the latter alone.
    Config configFor(const QStringList &paths, bool withList = true)
    {
        Config c;
        c.vaultPath = paths.value(0);
        c.targetCalendarName = "Mirvo";
        if (withList) {
            QList<VaultConfig> list;
            for (const QString &p : paths)
                list.append(VaultConfig { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), p,
                    QFileInfo(p).fileName(), false, std::nullopt, std::nullopt });
            c.vaults = list;
        }
        return c;
    }

    // Construction starts indexing in the background. Waiting here lets a test read tasks and
    // events at once, and keeps that first run out of what it counts later. The clock is not
    // moved, so nothing delayed has fired yet.
    std::unique_ptr<AppState> make(const Config &config, bool watch = false)
    {
        AppState::Options options;
        options.scheduler = clock;
        options.watchVault = watch;
        auto state = std::make_unique<AppState>(config, calendar, options);
        waitUntil([&] { return !state->planning().isRunning(); });
        return state;
    }

    mirvo::test::TempHome home;
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    FakeCalendar calendar;
    QString vault;
};

TEST_F(AppStateTest, ConstructionIndexesTheVaultsAndReadsTheShownDay)
{
    // The dated task belongs to the shown day and the undated one to the inbox. The Templates
    // folder must not turn up among the root's children.
    mirvo::test::writeFile(vault + "/Plan.md", "- [ ] today >2026-07-13\n- [ ] someday\n");
    mirvo::test::writeFile(vault + "/Templates/T.md", "x\n");
    calendar.byDay[QDate(2026, 7, 13)]
        = { event("e1", "Lokal/mirvo", QDateTime(QDate(2026, 7, 13), QTime(9, 0))) };
    auto state = make(configFor({ vault }));
    EXPECT_EQ(state->vaults().list().size(), 1);
    EXPECT_EQ(state->tasks().today().size(), 1);
    EXPECT_EQ(state->tasks().inbox().size(), 1);
    EXPECT_EQ(state->timeline().events().size(), 1);
    EXPECT_EQ(state->targetCalendarIdentifier(), QString("Lokal/mirvo"));
    EXPECT_TRUE(state->hasCalendarAccess());
    QStringList top;
    for (const FileNode &n : state->rootChildren())
        top << n.name;
    EXPECT_EQ(top, QStringList { "Plan.md" });
}

TEST_F(AppStateTest, AMissingVaultListIsWrittenWithEveryConfiguredVault)
{
    // This folder is never created. The running state therefore lists no vault, yet the saved list
    // has to keep the entry, or a vault that is away for a while would be forgotten.
    Config config = configFor({ home.filePath("Away") }, false);
    auto state = make(config);
    EXPECT_TRUE(state->vaults().list().isEmpty());
    const auto saved = Config::read();
    ASSERT_TRUE(saved && saved->vaults);
    ASSERT_EQ(saved->vaults->size(), 1);
    EXPECT_EQ(saved->vaults->first().path, home.filePath("Away"));
    EXPECT_EQ(state->config().vaults, saved->vaults);
    EXPECT_EQ(state->vault().root(), home.filePath("Away"));
}

TEST_F(AppStateTest, APresentVaultListIsNotRewritten)
{
    Config config = configFor({ vault });
    // Replaces the list from configFor() with an empty one, which still counts as present.
    config.vaults = QList<VaultConfig>();
    auto state = make(config);
    EXPECT_FALSE(QFileInfo::exists(Config::path()));
    EXPECT_TRUE(state->config().vaults->isEmpty());
}

TEST_F(AppStateTest, AnUnreadableConfigurationIsNeverSavedOver)
{
    QDir().mkpath(QFileInfo(Config::path()).path());
    mirvo::test::writeFile(Config::path(), "{ not json");
    // The vault list is unset here, which otherwise makes the constructor save the configuration.
    // The broken file has to win over that.
    Config fallback;
    fallback.vaultPath = "";
    auto state = make(fallback);
    EXPECT_EQ(mirvo::test::readFile(Config::path()), "{ not json");

    // A setting the user changes is saved, and the unreadable file is kept beside it.
    state->toggleLiveRender();
    EXPECT_EQ(mirvo::test::readFile(Config::path() + ".unreadable"), "{ not json");
    const auto saved = Config::read();
    ASSERT_TRUE(saved);
    // The first toggle gives false, so live rendering is on by default.
    EXPECT_EQ(saved->liveRender, false);
}

TEST_F(AppStateTest, ConfigurationSetsTheGitSwitch)
{
    Config config = configFor({ vault });
    config.gitAutoCommit = true;
    auto state = make(config);
    EXPECT_TRUE(Git::autoCommitEnabled());
    // An unset switch counts as off, and setConfig() has to carry that to Git as well, or the
    // earlier true would stay in force.
    config.gitAutoCommit.reset();
    state->setConfig(config);
    EXPECT_FALSE(Git::autoCommitEnabled());
}

TEST_F(AppStateTest, RecorderIssueBecomesTheNotice)
{
    auto state = make(configFor({ vault }));
    state->recordingSlot().reportNoDeviceStarted("busy");
    ASSERT_TRUE(state->navigation().notice());
    EXPECT_EQ(state->navigation().notice()->title, "Recording stopped");
    EXPECT_EQ(state->navigation().notice()->detail, QString("No audio device could be started (busy)."));
    EXPECT_EQ(state->navigation().notice()->symbol, "waveform.badge.exclamationmark");
}

TEST_F(AppStateTest, TypingBurstReindexesExactlyTheEditedFile)
{
    const QString plan = vault + "/Plan.md";
    const QString other = vault + "/Other.md";
    mirvo::test::writeFile(plan, "- [ ] one\n");
    mirvo::test::writeFile(other, "- [ ] two\n");
    auto state = make(configFor({ vault }));
    ASSERT_EQ(state->tasks().inbox().size(), 2);
    int publications = 0;
    QObject::connect(&state->planning(), &PlanningRefresh::published, state.get(), [&] { ++publications; });

    // Another file changes unseen; only the edited note may be read again.
    mirvo::test::writeFile(other, "- [ ] two changed\n");
    // Four edits come 400 ms apart, too close together for a publication in between, and then ten
    // seconds pass in silence. One publication must cover the whole burst and carry the last text,
    // "one 3".
    state->note().open(plan);
    for (int i = 0; i < 4; ++i) {
        state->note().noteEdited(QString("- [ ] one %1\n").arg(i));
        clock->advance(400);
    }
    clock->advance(10000);
    ASSERT_TRUE(waitUntil([&] { return publications == 1; }));
    QStringList titles;
    for (const VaultTask &t : state->tasks().inbox())
        titles << t.title;
    titles.sort();
    // A full reindex would give "two changed" here, because that is what Other.md holds on disk by
    // now.
    EXPECT_EQ(titles, (QStringList { "one 3", "two" }));
    EXPECT_EQ(mirvo::test::readFile(plan), "- [ ] one 3\n");
}

TEST_F(AppStateTest, EventsPublishOnlyWhenTheyChangeAndFollowTheFilter)
{
    const QDate day(2026, 7, 13);
    calendar.byDay[day] = { event("a", "Lokal/mirvo", QDateTime(day, QTime(9, 0))),
        event("b", "Work/team", QDateTime(day, QTime(10, 0))) };
    auto state = make(configFor({ vault }));
    mirvo::test::SignalCounter published(&state->timeline(), &TimelineModel::eventsChanged);
    const int version = state->timeline().version();
    state->refreshEvents();
    state->refreshEvents();
    // The version goes up with each refresh even if the events are the same; the signal needs a
    // real difference.
    EXPECT_EQ(state->timeline().version(), version + 2);
    EXPECT_EQ(published.count(), 0);

    Config config = state->config();
    config.visibleCalendarIDs = QStringList { "Work/team" };
    state->setConfig(config);
    state->refreshEvents();
    // The new filter and the refresh after it publish once between them. Event "a" drops out
    // although it is in the target calendar, since the filter names just Work/team.
    EXPECT_EQ(published.count(), 1);
    ASSERT_EQ(state->timeline().events().size(), 1);
    EXPECT_EQ(state->timeline().events().first().localIdentifier, "b");
}

TEST_F(AppStateTest, OutsideStoreChangesAreDebouncedAndOwnOnesStartNoPull)
{
    auto state = make(configFor({ vault }));
    int pulls = 0;
    state->setHooks({ [&] { ++pulls; }, {}, {}, {} });
    // The second change restarts the 500 ms wait. It comes at 300 ms, so the pull is due at 800
    // ms: none at 799, one at 800.
    calendar.changed();
    clock->advance(300);
    calendar.changed();
    clock->advance(499);
    EXPECT_EQ(pulls, 0);
    clock->advance(1);
    EXPECT_EQ(pulls, 1);

    calendar.ownChange();
    // Twice the debounce time, so a pull wrongly started by the own write would have shown up.
    clock->advance(1000);
    EXPECT_EQ(pulls, 1);
    waitUntil([&] { return !state->planning().isRunning(); });
}

TEST_F(AppStateTest, MidnightMovesTheTimelineFromTheDayThatEnded)
{
    // Set before the state is built, which takes its first day from this clock. Two hours on from
    // 23:00 it is 01:00 on the 14th.
    clock->setNow(QDateTime(QDate(2026, 7, 13), QTime(23, 0)));
    auto state = make(configFor({ vault }));
    ASSERT_EQ(state->timeline().date(), QDate(2026, 7, 13));
    clock->advance(2 * 3600 * 1000);
    EXPECT_EQ(state->timeline().date(), QDate(2026, 7, 14));
    EXPECT_EQ(state->knownDay(), QDate(2026, 7, 14));
    waitUntil([&] { return !state->planning().isRunning(); });
}

// The real watcher on the first vault: another program's write a moment after our own save is
// still seen, while our own save is not reported back.
TEST_F(AppStateTest, WatcherSeesAnotherProgramsWriteInsideThePause)
{
    const QString plan = vault + "/Plan.md";
    mirvo::test::writeFile(plan, "mine\n");
    auto state = make(configFor({ vault }), true);
    state->note().open(plan);
    state->note().noteEdited("mine, edited\n");
    clock->advance(1200); // saved; the pause runs until 2 s from here on the test clock
    ASSERT_EQ(state->status().text(), "Saved: Plan.md");

    // The test clock stands still from here on, so the pause can't run out during the wait. The
    // write has to be noticed in spite of it.
    mirvo::test::writeFile(plan, "theirs\n");
    ASSERT_TRUE(waitUntil([&] { return state->status().text() == "Updated externally: Plan.md"; }));
    EXPECT_EQ(state->note().fileContent(), "theirs\n");
    waitUntil([&] { return !state->planning().isRunning(); });
}

} // namespace

namespace {

// An editor that records the restyling asked of it and refuses line replacements. It is a QObject
// itself, so its destruction can be noticed from outside.
class FakeEditor : public QObject, public EditorView
{
public:
    QObject *editorObject() override { return this; }
    QString currentText() const override { return text; }
    qsizetype selectionLocation() const override { return 0; }
    bool replaceLine(int, const QString &, const QString &) override { return false; }
    void reapplyStyling(bool fullRelayout) override { relayouts.append(fullRelayout); }

    QString text;
    QList<bool> relayouts;
};

TEST_F(AppStateTest, LiveRenderSwitchRestylesTheLiveEditorWhileItLives)
{
    auto state = make(configFor({ vault }));
    // Held by a raw pointer because the test deletes it while the state still has it set.
    auto *editor = new FakeEditor;
    state->activeEditor().set(editor);
    state->toggleLiveRender();
    EXPECT_EQ(state->config().liveRender, false);
    // Exactly one request, and for a full relayout.
    EXPECT_EQ(editor->relayouts, QList<bool> { true });
    EXPECT_EQ(Config::read()->liveRender, false);
    delete editor;
    // The slot empties by itself when the editor is destroyed. The toggle after it would otherwise
    // call into a deleted object.
    EXPECT_EQ(state->activeEditor().get(), nullptr);
    state->toggleLiveRender();
    EXPECT_EQ(state->config().liveRender, true);
}

} // namespace
