// The "AI Connection" pane over a temporary HOME: the clients' statuses, the confirmed
// registration, the texts it copies, the self-test off the main thread and the tool list.
#include "../UiRig.h"

#include "core/appstate/StatusModel.h"
#include "core/assistant/MCPClientConfig.h"
#include "mcp/MCPToolLister.h"
#include "ui/settings/MCPSettingsPane.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A path with a quote, so that the copied commands show their quoting.
const QString kExecutable = QStringLiteral("/opt/Mirvo it's/mirvo");

// The members are initialised in the order they are declared, so the rig exists before start() is
// called on it to obtain the state. Tests declare the fixture first and the pane after it; locals
// are destroyed in reverse, so the pane goes before the state it was built on.
struct PaneFixture
{
    UiRig rig;
    AppState &state = rig.start();

    // Both calls are finished before a test can build a pane through pane(), so each pane in these
    // tests is created with the replaced executable path and the tool lister in place.
    PaneFixture()
    {
        MCPClientConfig::setExecutableForTesting(kExecutable);
        MCPToolLister::install();
    }
    // The override is static and would outlive this fixture, so it is cleared here to keep the
    // quoted path out of later tests in the same process.
    ~PaneFixture() { MCPClientConfig::setExecutableForTesting(std::nullopt); }

    static QString desktopFile() { return MCPClientConfig::configPath(MCPClientConfig::Client::desktop); }

    // Without an argument the pane gets an empty self-test, which suits the tests that never run
    // one. It is shown at once because isVisible() is false for every child of a widget that is
    // not on screen, and many checks here rely on it.
    std::unique_ptr<MCPSettingsPane> pane(MCPSettingsPane::SelfTest selfTest = {})
    {
        auto made = std::make_unique<MCPSettingsPane>(state, state.status(), nullptr, std::move(selfTest));
        made->resize(640, 900);
        made->show();
        return made;
    }
};

// A missing name is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller still gets null, so a name that is dereferenced straight away has to exist.
QWidget *child(const QWidget &pane, const char *name)
{
    QWidget *found = pane.findChild<QWidget *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Joins symbol and text with one space so that a single comparison covers both: "circle no" is the
// symbol "circle" with the text "no". A line without a symbol therefore starts with a space, as in
// " not checked".
QString lineOf(const QWidget &pane, const char *name)
{
    const QWidget *line = child(pane, name);
    return SettingsForm::symbolLineSymbol(line) + u' ' + SettingsForm::symbolLineText(line);
}

// Answers the registration alert with the named button once it is shown.
void answerAlert(QObject *context, const QString &answer)
{
    // This has to be queued before the click that opens the alert. The click does not return until
    // the alert is answered, and the zero timer fires in the event loop that runs meanwhile. If
    // the context object dies first, the timer is dropped.
    QTimer::singleShot(0, context, [answer] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || box->objectName() != "registerAlert")
                continue;
            // The text must match exactly. If no button carries it, nothing is clicked and the
            // alert stays unanswered.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        }
    });
}

// Keeps order and duplicates, so the comparisons against it also check the sequence of the tools.
QStringList toolNames(const QList<MCPSelfTest::Tool> &tools)
{
    QStringList names;
    for (const MCPSelfTest::Tool &t : tools)
        names << t.name;
    return names;
}

// Builds the outcome of a server that responded: the flag is true and there is no error text. An
// empty tool list is still an answer, not a failure.
MCPSelfTest::Outcome answered(QList<MCPSelfTest::Tool> tools, MCPSelfTest::Calendar calendar)
{
    return { true, std::move(tools), std::move(calendar), std::nullopt };
}

// Only one of the two clients has a file here, so a single pane shows two different statuses side
// by side.
TEST(MCPSettingsPane, ShowsEachClientsStatusWithItsAction)
{
    PaneFixture f;
    // The entry has the expected name "mirvo" but a command other than kExecutable. That mismatch
    // makes the status "different path" rather than yes or no, and the tooltip then shows the
    // command that was found.
    f.rig.home.write(QStringLiteral(".claude.json"),
        R"({"mcpServers": {"mirvo": {"command": "/usr/local/bin/quorvel", "args": ["mcp"]}}})");
    const auto pane = f.pane();
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "circle no");
    EXPECT_TRUE(child(*pane, "registerDesktop")->isVisible());
    EXPECT_EQ(lineOf(*pane, "copyClaudeCodeStatus"), "exclamationmark.triangle different path");
    EXPECT_EQ(child(*pane, "copyClaudeCodeStatus")->toolTip(), "/usr/local/bin/quorvel");
    QWidget *copyCode = child(*pane, "copyClaudeCode");
    EXPECT_TRUE(copyCode->isVisible());
    // Inside single quotes a shell cannot escape a quote, so the text closes the quotes, adds \'
    // and opens them again: it's becomes 'it'\''s'. The backslash is doubled here only because
    // this is an ordinary C++ literal.
    EXPECT_EQ(
        copyCode->toolTip(), "Run in Terminal: claude mcp add mirvo -- '/opt/Mirvo it'\\''s/mirvo' mcp");
}

TEST(MCPSettingsPane, RegisteringAfterConfirmationShowsYes)
{
    PaneFixture f;
    const auto pane = f.pane();
    answerAlert(pane.get(), QStringLiteral("Register"));
    // click() returns after the alert has been answered and the registration has run, so the
    // checks below need no waiting.
    static_cast<QPushButton *>(child(*pane, "registerDesktop"))->click();
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "checkmark.circle yes");
    EXPECT_FALSE(child(*pane, "registerDesktop")->isVisible());
    EXPECT_EQ(f.state.status().text(), "Registered in Claude Desktop — restart Claude Desktop.");
    // The file holds the plain path, without the shell quoting of the copied commands, because an
    // apostrophe needs no escape in JSON.
    EXPECT_TRUE(readFile(f.desktopFile()).contains("/opt/Mirvo it's/mirvo"));
}

TEST(MCPSettingsPane, CancellingTheAlertChangesNothing)
{
    PaneFixture f;
    const auto pane = f.pane();
    answerAlert(pane.get(), QStringLiteral("Cancel"));
    static_cast<QPushButton *>(child(*pane, "registerDesktop"))->click();
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "circle no");
    // The file did not exist before, so its absence shows that cancelling does not even create an
    // empty one.
    EXPECT_FALSE(QFileInfo::exists(f.desktopFile()));
    EXPECT_EQ(f.state.status().text(), QString());
}

TEST(MCPSettingsPane, AFailedRegistrationSaysWhyAndKeepsTheStatus)
{
    PaneFixture f;
    // An array is valid JSON, so this exercises the check for the top-level type and not a parse
    // error.
    writeFile(f.desktopFile(), "[]");
    const auto pane = f.pane();
    answerAlert(pane.get(), QStringLiteral("Register"));
    static_cast<QPushButton *>(child(*pane, "registerDesktop"))->click();
    const QString failed = "Registration failed: The file is not a JSON object — please check manually.";
    EXPECT_EQ(f.state.status().text(), failed);
    // Told in the settings window too, where it was asked for.
    EXPECT_TRUE(child(*pane, "registerError")->isVisible());
    EXPECT_EQ(lineOf(*pane, "registerError"), "exclamationmark.triangle " + failed);
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "circle no");
    EXPECT_EQ(readFile(f.desktopFile()), "[]");

    // Once the file is mended, the next try succeeds and the complaint goes.
    writeFile(f.desktopFile(), "{}");
    // The first timer has already fired, so every further alert needs its own answer queued before
    // the click.
    answerAlert(pane.get(), QStringLiteral("Register"));
    static_cast<QPushButton *>(child(*pane, "registerDesktop"))->click();
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "checkmark.circle yes");
    EXPECT_FALSE(child(*pane, "registerError")->isVisible());
}

// Files the registration must not touch: the pane says why, the file keeps every byte and its
// mode, and no backup copy is left beside it.
struct RefusedCase
{
    const char *name;
    // Compared byte for byte afterwards. The uneven spacing and the trailing newlines in some rows
    // would reveal a file that was parsed and written out again with the same meaning.
    const char *content;
    // Applied before the pane is built and expected unchanged after the refused registration.
    QFileDevice::Permissions permissions;
    const char *reason; // %1 stands for the file's path
};

class MCPSettingsPaneRefused : public testing::TestWithParam<RefusedCase>
{
};

// In octal these are 0600 and, for the read-only constant below, 0444.
constexpr auto kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

TEST_P(MCPSettingsPaneRefused, LeavesTheFileAsItIsAndSaysWhy)
{
    const RefusedCase &row = GetParam();
    PaneFixture f;
    const QString file = f.desktopFile();
    // The content goes in before the permissions are narrowed; in the opposite order the read-only
    // row could not be prepared by an ordinary user.
    writeFile(file, row.content);
    ASSERT_TRUE(QFile::setPermissions(file, row.permissions));
    const auto pane = f.pane();
    answerAlert(pane.get(), QStringLiteral("Register"));
    QTest::mouseClick(static_cast<QPushButton *>(child(*pane, "registerDesktop")), Qt::LeftButton);

    // Only the read-only row contains %1. For the other four, arg() returns the text unchanged and
    // Qt merely logs a warning about the missing placeholder.
    const QString failed = QStringLiteral("Registration failed: ") + QString::fromUtf8(row.reason).arg(file);
    EXPECT_EQ(f.state.status().text(), failed);
    EXPECT_TRUE(child(*pane, "registerError")->isVisible());
    EXPECT_EQ(lineOf(*pane, "registerError"), "exclamationmark.triangle " + failed);
    EXPECT_EQ(lineOf(*pane, "registerDesktopStatus"), "circle no");
    EXPECT_TRUE(child(*pane, "registerDesktop")->isVisible());
    // The owner, group and other bits; the "user" bits follow who runs the test.
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // On Unix, QFileInfo also reports what the current user may do, so a 0444 file comes back with
    // ReadUser set as well. Masking those bits leaves exactly the value that was set above.
    EXPECT_EQ(QFileInfo(file).permissions() & ~userBits, row.permissions);
    // This overwrites the mode, so it must stay below the permission check.
    QFile::setPermissions(file, kReadWrite);
    EXPECT_EQ(readFile(file), QByteArray(row.content));
    // Hidden files are listed too, so a backup whose name starts with a dot would also break the
    // comparison.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QFileInfo(file).fileName() });
}

// A "mcpServers" member that is null counts as the wrong type, not as absent: "{}" without the
// member is accepted in the test above, while {"mcpServers": null} is refused here. The row names
// become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, MCPSettingsPaneRefused,
    testing::Values(
        RefusedCase { "ReadOnlyFile", "{\"mcpServers\": {\"git\": {\"command\": \"/usr/bin/git-mcp\"}}}\n",
            kReadOnly, "The file “%1” is read-only; it was left as it is." },
        RefusedCase { "ServersAString", "{\"mcpServers\": \"none\", \"theme\": 2}", kReadWrite,
            "The member “mcpServers” is not a JSON object — please check manually." },
        RefusedCase { "ServersAnArray", "{ \"mcpServers\": [ {\"command\": \"x\"} ] }\n", kReadWrite,
            "The member “mcpServers” is not a JSON object — please check manually." },
        RefusedCase { "ServersNull", "{\"mcpServers\": null}", kReadWrite,
            "The member “mcpServers” is not a JSON object — please check manually." },
        RefusedCase { "TopLevelString", "\"mcpServers\"", kReadWrite,
            "The file is not a JSON object — please check manually." }),
    [](const testing::TestParamInfo<RefusedCase> &row) { return std::string(row.param.name); });

struct CopyCase
{
    // Serves both as the object name to look up and as the name of the test case.
    const char *button;
    const char *text;
};

class MCPSettingsPaneCopy : public testing::TestWithParam<CopyCase>
{
};

TEST_P(MCPSettingsPaneCopy, PutsTheQuotedTextOnTheClipboard)
{
    PaneFixture f;
    const auto pane = f.pane();
    static_cast<QPushButton *>(child(*pane, GetParam().button))->click();
    // The whole text is compared, so line breaks and indentation of the copied configuration count
    // as well.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(f.state.status().text(), "Copied to clipboard.");
}

// The two commands are meant for a shell and quote the path as '/opt/Mirvo it'\''s/mirvo'. The
// configuration is JSON and carries the same path with its apostrophe untouched.
INSTANTIATE_TEST_SUITE_P(Buttons, MCPSettingsPaneCopy,
    testing::Values(CopyCase { "copyCommand", R"('/opt/Mirvo it'\''s/mirvo' mcp)" },
        CopyCase { "copyClaudeCode", R"(claude mcp add mirvo -- '/opt/Mirvo it'\''s/mirvo' mcp)" },
        CopyCase { "copyConfiguration",
            "{\n  \"mcpServers\": {\n    \"mirvo\": { \"command\": \"/opt/Mirvo it's/mirvo\", \"args\": "
            "[\"mcp\"] }\n  }\n}" }),
    [](const testing::TestParamInfo<CopyCase> &row) { return std::string(row.param.button); });

// Before a test and after one that named no tools the list is the local registry's, which follows
// the configuration; after a test that named tools it is the server's.
TEST(MCPSettingsPane, ListsTheConfiguredToolsUntilATestNamesTheServers)
{
    PaneFixture f;
    // The first run names two tools and the second none. There is no third entry, so a further run
    // would make at() throw.
    std::vector<MCPSelfTest::Outcome> outcomes { answered({ { "a", "Erst." }, { "b", "" } }, {}),
        answered({}, {}) };
    // Shared, because the lambda is not mutable and may be copied: every copy then advances the
    // same counter.
    auto next = std::make_shared<std::size_t>(0);
    const auto pane = f.pane([outcomes, next] { return outcomes.at((*next)++); });
    const QStringList local { "vault_info", "vault_structure", "vault_search", "note_read", "tasks_list",
        "task_details", "events_today" };
    EXPECT_EQ(toolNames(pane->tools()), local);
    EXPECT_NE(pane->findChild<QWidget *>(QStringLiteral("tool:events_today")), nullptr);

    Config config = f.state.config();
    // The copy is changed and handed back through setConfig(); the list must follow without the
    // pane being rebuilt. The new tool is expected at the end of the local list.
    config.mcpTaskCreate = true;
    f.state.setConfig(config);
    EXPECT_EQ(toolNames(pane->tools()), local + QStringList { "task_create" });
    EXPECT_NE(pane->findChild<QWidget *>(QStringLiteral("tool:task_create")), nullptr);

    pane->runTest();
    // The outcome arrives from another thread, so the list is read only once testing() has turned
    // false.
    ASSERT_TRUE(waitFor([&] { return !pane->testing(); }));
    EXPECT_EQ(toolNames(pane->tools()), (QStringList { "a", "b" }));
    // Looked up directly because child() would record a failure for a widget that is rightly gone.
    EXPECT_EQ(pane->findChild<QWidget *>(QStringLiteral("tool:task_create")), nullptr);
    // Switched off while the server's list is shown, which must not change. The effect appears
    // only after the second run, when the local list returns without task_create.
    config.mcpTaskCreate = false;
    f.state.setConfig(config);
    EXPECT_EQ(toolNames(pane->tools()), (QStringList { "a", "b" }));

    pane->runTest();
    ASSERT_TRUE(waitFor([&] { return !pane->testing(); }));
    EXPECT_EQ(lineOf(*pane, "testResult"), "checkmark.circle Server responding, 0 tools");
    EXPECT_EQ(toolNames(pane->tools()), local);
}

// While the test runs the button waits, the spinner turns, the earlier result stays and the rest of
// the pane answers.
TEST(MCPSettingsPane, StaysUsableWhileTheTestRuns)
{
    PaneFixture f;
    // The promise holds back the second run until the test releases it. A shared_future is used
    // since it can be captured by copy, which a plain future cannot.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto runs = std::make_shared<std::atomic<int>>(0);
    const auto pane = f.pane([released, runs] {
        // The increment yields the old value: the first run sees 0 and returns at once, leaving a
        // result on screen; the second sees 1 and waits.
        if ((*runs)++ > 0)
            released.wait();
        return MCPSelfTest::Outcome { false, {}, {}, QStringLiteral("No response to initialize.\nkaputt") };
    });
    pane->runTest();
    ASSERT_TRUE(waitFor([&] { return !pane->testing(); }));
    EXPECT_EQ(lineOf(*pane, "testResult"), "xmark.octagon Server not responding");

    auto *button = static_cast<QPushButton *>(child(*pane, "testServer"));
    button->click();
    // Checked without waiting: the click itself must switch the pane to its running state before
    // it returns.
    EXPECT_TRUE(pane->testing());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(child(*pane, "testSpinner")->isVisible());
    EXPECT_EQ(lineOf(*pane, "testResult"), "xmark.octagon Server not responding");
    static_cast<QPushButton *>(child(*pane, "copyCommand"))->click();
    EXPECT_EQ(f.state.status().text(), "Copied to clipboard.");

    // From the click up to here only EXPECT is used, so a failed check cannot leave the test early
    // with the worker still waiting.
    release->set_value();
    ASSERT_TRUE(waitFor([&] { return !pane->testing(); }));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(child(*pane, "testSpinner")->isVisible());
    // One run for runTest() and one for the click; using the copy button in between must not start
    // another.
    EXPECT_EQ(runs->load(), 2);
}

struct ResultCase
{
    const char *name;
    MCPSelfTest::Outcome outcome;
    const char *result;
    const char *calendar;
    const char *reason; // empty: hidden
    const char *error; // empty: hidden
};

class MCPSettingsPaneResult : public testing::TestWithParam<ResultCase>
{
};

TEST_P(MCPSettingsPaneResult, ShowsTheOutcome)
{
    PaneFixture f;
    const ResultCase &row = GetParam();
    // The lambda owns its copy of the outcome, so the self-test does not reach back into the test
    // parameter from another thread.
    const auto pane = f.pane([outcome = row.outcome] { return outcome; });
    EXPECT_FALSE(child(*pane, "testResult")->isVisible());
    EXPECT_FALSE(child(*pane, "calendarRow")->isVisible());
    pane->runTest();
    ASSERT_TRUE(waitFor([&] { return !pane->testing(); }));
    EXPECT_EQ(lineOf(*pane, "testResult"), row.result);
    EXPECT_TRUE(child(*pane, "calendarRow")->isVisible());
    EXPECT_EQ(lineOf(*pane, "calendarResult"), row.calendar);
    auto *reason = static_cast<QLabel *>(child(*pane, "calendarReason"));
    // A hidden label is read as an empty string, so one comparison serves both the rows with a
    // reason and those without.
    EXPECT_EQ(reason->isVisible() ? reason->text() : QString(), QString::fromUtf8(row.reason));
    QWidget *error = child(*pane, "testError");
    EXPECT_EQ(
        error->isVisible() ? SettingsForm::symbolLineText(error) : QString(), QString::fromUtf8(row.error));
}

using Kind = MCPSelfTest::Calendar::Kind;
// Two tools give "2 tools" and one gives "1 tool". The row without a response leaves its calendar
// part default, which shows as "not checked" with no symbol, hence the leading space. The reason
// keeps its angle brackets as literal characters in the label's text.
INSTANTIATE_TEST_SUITE_P(Outcomes, MCPSettingsPaneResult,
    testing::Values(
        ResultCase { "Healthy", answered({ { "a", "" }, { "b", "" } }, { Kind::ok, 3, {} }),
            "checkmark.circle Server responding, 2 tools", "checkmark.circle yes — 3 events today", "", "" },
        ResultCase { "CalendarDenied",
            answered({ { "a", "" } }, { Kind::denied, 0, "Fehler: <b>kein</b> Zugriff" }),
            "checkmark.circle Server responding, 1 tool", "exclamationmark.triangle denied or not yet asked",
            "Fehler: <b>kein</b> Zugriff", "" },
        ResultCase { "NotResponding",
            MCPSelfTest::Outcome {
                false, {}, {}, QStringLiteral("No response to initialize.\nKeine Konfiguration") },
            "xmark.octagon Server not responding", " not checked", "",
            "No response to initialize.\nKeine Konfiguration" }),
    [](const testing::TestParamInfo<ResultCase> &row) { return std::string(row.param.name); });

TEST(MCPSettingsPane, IsAPaneOfTheSettingsWindow)
{
    PaneFixture f;
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(f.state), SettingsWindow::aiConnection);
    EXPECT_EQ(window->paneList()->currentItem()->text(), "AI Connection");
    EXPECT_NE(qobject_cast<MCPSettingsPane *>(window->pane(SettingsWindow::aiConnection)), nullptr);
    // Deleted here, while the fixture and the state behind the window's ports are still alive.
    delete window;
}

} // namespace
