// The assistant clients' configuration files: what counts as our entry, and the registration in
// Claude Desktop's file with its backup copy, over files of every shape in a temporary HOME.
#include "ClientConfigFixture.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;
using nlohmann::json;

namespace {

// The program's path in every row; "Mirvo" in it matters to the rule for outdated entries.
const QString kExecutable = QStringLiteral("/opt/Mirvo/bin/mirvo");

// Folds the kind and, for an outdated entry, its command into one text, so that a row can state
// the whole expected result as a single string, such as "stale /old/quorvel".
QString describe(const MCPClientConfig::Status &status)
{
    switch (status.kind) {
    case MCPClientConfig::Status::Kind::registered:
        return QStringLiteral("registered");
    case MCPClientConfig::Status::Kind::missing:
        return QStringLiteral("missing");
    case MCPClientConfig::Status::Kind::stale:
        return QStringLiteral("stale ") + status.command;
    }
    // Reached only by a kind that the switch doesn't name. The empty text equals none of the
    // expected strings, so such a status fails the comparison.
    return {};
}

// Compares by content: in the parsed values neither layout nor the order of members matters.
// Malformed text makes the parser throw, which GoogleTest reports as a failure of the running
// test.
json readJson(const QString &path)
{
    const QByteArray bytes = readFile(path);
    return json::parse(bytes.constBegin(), bytes.constEnd());
}

struct StatusCase
{
    const char *name;
    std::optional<const char *> content; // none: no file
    const char *expected;
};

class ClientStatus : public testing::TestWithParam<StatusCase>
{
};

TEST_P(ClientStatus, ClassifiesTheFile)
{
    ClientConfigFixture f(kExecutable);
    // No content and empty content are different cases: the first leaves the file absent, ""
    // writes a file of zero bytes. Both are expected to read as missing.
    if (GetParam().content)
        writeFile(ClientConfigFixture::desktopFile(), *GetParam().content);
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), GetParam().expected);
}

// An entry is judged by its command and arguments, not by its key: our path with exactly ["mcp"]
// is registered even under "notes", and one more argument makes it stale. Another path containing
// "Mirvo" is stale only when it has the argument "mcp", while the quorvel command is stale without
// any. A registered entry wins over a stale one, even when the stale one comes first. An argument
// that isn't a text makes the entry count as missing.
INSTANTIATE_TEST_SUITE_P(Files, ClientStatus,
    testing::Values(StatusCase { "Absent", std::nullopt, "missing" }, StatusCase { "Empty", "", "missing" },
        StatusCase { "Malformed", R"({"mcpServers": {)", "missing" },
        StatusCase { "TopLevelArray", R"([{"mcpServers": {}}])", "missing" },
        StatusCase { "ServersAString", R"({"mcpServers": "mirvo"})", "missing" },
        StatusCase { "OtherServersOnly",
            R"({"mcpServers": {"git": {"command": "/usr/bin/git-mcp", "args": ["mcp"]}}})", "missing" },
        StatusCase { "OursUnderAnyName",
            R"({"mcpServers": {"notes": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"], "env": {}}}})",
            "registered" },
        StatusCase { "OldProgramName", R"({"mcpServers": {"mirvo": {"command": "/usr/local/bin/quorvel"}}})",
            "stale /usr/local/bin/quorvel" },
        StatusCase { "OursWithAFurtherArgument",
            R"({"mcpServers": {"mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp", "--debug"]}}})",
            "stale /opt/Mirvo/bin/mirvo" },
        StatusCase { "OtherMirvoBuildWithMcp",
            R"({"mcpServers": {"dev": {"command": "/home/a/Mirvo-dev/mirvo", "args": ["mcp"]}}})",
            "stale /home/a/Mirvo-dev/mirvo" },
        StatusCase { "OtherMirvoBuildWithoutMcp",
            R"({"mcpServers": {"dev": {"command": "/home/a/Mirvo-dev/mirvo", "args": ["ui"]}}})", "missing" },
        StatusCase { "ArgsNotTexts",
            R"({"mcpServers": {"mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp", 1]}}})",
            "missing" },
        StatusCase { "OursBesideAnOutdatedOne",
            R"({"mcpServers": {"a": {"command": "/old/quorvel"}, "b": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"]}}})",
            "registered" }),
    [](const testing::TestParamInfo<StatusCase> &row) { return std::string(row.param.name); });

// The entry nested under "projects" is a complete, current one. If it were counted, the answer
// would be "registered"; the stale result shows that only the outer "mcpServers" is read. The rows
// above run as Files/ClientStatus, so this plain test can share the suite's name.
TEST(ClientStatus, ClaudeCodeCountsOnlyTheTopLevelServers)
{
    ClientConfigFixture f(kExecutable);
    const QString file = f.home().write(QStringLiteral(".claude.json"),
        R"({"projects": {"/w": {"mcpServers": {"mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"]}}}},
            "mcpServers": {"old": {"command": "/Applications/quorvel"}}})");
    EXPECT_EQ(file, MCPClientConfig::configPath(MCPClientConfig::Client::code));
    EXPECT_EQ(
        describe(MCPClientConfig::status(MCPClientConfig::Client::code)), "stale /Applications/quorvel");
    // Each client is judged by its own file: what stands in .claude.json has no effect on the
    // desktop client.
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "missing");
}

// Registering over a file: the file afterwards, or the failure and an untouched file.
struct RegisterCase
{
    const char *name;
    const char *before;
    const char *after; // empty: the registration fails
    // A part of the expected message, used by failing rows only. Every text contains the empty
    // default, so a failing row has to fill this in for its message to be checked.
    const char *error = "";
};

class Registration : public testing::TestWithParam<RegisterCase>
{
};

TEST_P(Registration, KeepsEverythingElseOrFailsWithoutTouchingTheFile)
{
    const RegisterCase &row = GetParam();
    ClientConfigFixture f(kExecutable);
    const QString file = ClientConfigFixture::desktopFile();
    writeFile(file, row.before);
    // An empty "after" can't be a valid result, since it isn't JSON, so it serves to mark the rows
    // that must fail.
    if (QByteArray(row.after).isEmpty()) {
        const auto failed = MCPClientConfig::registerInClaudeDesktop();
        ASSERT_FALSE(failed.ok()) << "registered over " << row.before;
        EXPECT_TRUE(failed.error().contains(QString::fromUtf8(row.error))) << failed.error().toStdString();
        EXPECT_EQ(readFile(file), row.before);
        // A refused registration must not leave a backup behind either, so the refusal has to come
        // before any copy is kept.
        EXPECT_EQ(f.backups(), QStringList());
        return;
    }
    EXPECT_TRUE(MCPClientConfig::registerInClaudeDesktop().ok());
    // The new file is compared as JSON because registering may lay it out anew. The backup further
    // down is compared byte for byte, since it has to give back exactly what was there.
    EXPECT_EQ(readJson(file), json::parse(row.after));
    // Stops the test here if there is no backup, because first() below needs a list that isn't
    // empty.
    ASSERT_EQ(f.backups().size(), 1);
    // The time is written with hyphens in place of colons, and the anchors at both ends rule out
    // any further suffix.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral(R"(^claude_desktop_config\.json\.bak-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ$)"))
                    .match(f.backups().first())
                    .hasMatch())
        << f.backups().first().toStdString();
    EXPECT_EQ(readFile(QFileInfo(file).path() + u'/' + f.backups().first()), row.before);
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "registered");
}

// In the outdated row the old "env" is gone afterwards: the entry is replaced, not merged with the
// new one. The empty file shows a difference from the status, which calls it missing: registering
// over it is refused as invalid JSON rather than treated as a fresh start.
INSTANTIATE_TEST_SUITE_P(Files, Registration,
    testing::Values(
        RegisterCase { "OtherServersAndKeysKept",
            R"({"globalShortcut": "Alt+Space", "mcpServers": {"git": {"command": "/usr/bin/git-mcp", "args": ["--repo", "/w"], "env": {"A": "1"}}}})",
            R"({"globalShortcut": "Alt+Space", "mcpServers": {"git": {"command": "/usr/bin/git-mcp", "args": ["--repo", "/w"], "env": {"A": "1"}},
                "mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"]}}})" },
        RegisterCase { "OutdatedEntryReplacedWhole",
            R"({"mcpServers": {"mirvo": {"command": "/usr/local/bin/quorvel", "args": ["mcp"], "env": {"X": "y"}}}})",
            R"({"mcpServers": {"mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"]}}})" },
        RegisterCase { "ServersAStringRefused", R"({"mcpServers": "none", "theme": 2})", "",
            "The member “mcpServers” is not a JSON object — please check manually." },
        RegisterCase { "ServersAnArrayRefused", R"({"mcpServers": [{"command": "/usr/bin/git-mcp"}]})", "",
            "The member “mcpServers” is not a JSON object — please check manually." },
        RegisterCase { "Empty", "", "", "is not valid JSON" },
        RegisterCase { "Malformed", R"({"mcpServers": {"git": )", "", "is not valid JSON" },
        RegisterCase {
            "TopLevelArray", R"([1, 2])", "", "The file is not a JSON object — please check manually." }),
    [](const testing::TestParamInfo<RegisterCase> &row) { return std::string(row.param.name); });

TEST(Registration, WithoutFolderOrFileCreatesBothAndMakesNoBackup)
{
    ClientConfigFixture f(kExecutable);
    const QString file = ClientConfigFixture::desktopFile();
    // Without this check the test could pass in a home that already has the folder, and the
    // creation of the folder would go untested.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "missing");
    EXPECT_TRUE(MCPClientConfig::registerInClaudeDesktop().ok());
    EXPECT_EQ(readJson(file),
        json::parse(R"({"mcpServers": {"mirvo": {"command": "/opt/Mirvo/bin/mirvo", "args": ["mcp"]}}})"));
    EXPECT_EQ(f.backups(), QStringList());
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "registered");
}

// A file that is there but cannot be read may hold servers entered by hand: it is never replaced.
TEST(Registration, AFileThatCannotBeReadIsLeftAlone)
{
    ClientConfigFixture f(kExecutable);
    const QString file = ClientConfigFixture::desktopFile();
    const QByteArray before = R"({"mcpServers": {"private": {"command": "/usr/bin/secret-mcp"}}})";
    writeFile(file, before);
    // The owner keeps the right to write, so the refusal must come from the failed read and not
    // from a file that can't be written.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    // Permission bits don't keep root from reading, so the case can't be set up for that user.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads the file anyway";
    // The status has no kind for a read error: an unreadable file looks the same as an absent one,
    // and only registering tells them apart.
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "missing");
    const auto failed = MCPClientConfig::registerInClaudeDesktop();
    ASSERT_FALSE(failed.ok()) << "registered over an unreadable file";
    EXPECT_TRUE(failed.error().startsWith(
        QStringLiteral("The file “") + file + QStringLiteral("” couldn’t be read: ")))
        << failed.error().toStdString();
    // The test needs the right to read back before it can compare the content itself.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(f.backups(), QStringList());
}

TEST(Registration, AFolderInThePlaceOfTheFileIsLeftAlone)
{
    ClientConfigFixture f(kExecutable);
    const QString file = ClientConfigFixture::desktopFile();
    // Writing a file below the configuration path turns that path into a folder, and one that
    // isn't empty.
    writeFile(file + QStringLiteral("/keep"), "x");
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "missing");
    EXPECT_FALSE(MCPClientConfig::registerInClaudeDesktop().ok());
    EXPECT_EQ(readFile(file + QStringLiteral("/keep")), "x");
}

// The backup's name has the second in it: a second registration in the same second finds that
// name taken and fails rather than losing the first backup.
TEST(Registration, ASecondRegistrationInTheSameSecondFails)
{
    ClientConfigFixture f(kExecutable);
    const QString file = ClientConfigFixture::desktopFile();
    writeFile(file, R"({"mcpServers": {}})");
    EXPECT_TRUE(MCPClientConfig::registerInClaudeDesktop().ok());
    ASSERT_EQ(f.backups().size(), 1);
    const QString first = f.backups().first();
    // Should the clock turn to the next second in between, that name is taken too.
    const QDateTime stamp = QDateTime::fromString(
        first.section(QStringLiteral(".bak-"), 1), QStringLiteral("yyyy-MM-ddTHH-mm-ssZ"));
    ASSERT_TRUE(stamp.isValid());
    // The text after ".bak-" is the time stamp. Adding the second to a parsed time carries over
    // correctly: 12-30-59 becomes 12-31-00, which changing the digits alone would miss.
    writeFile(QFileInfo(file).path() + QStringLiteral("/claude_desktop_config.json.bak-")
            + stamp.addSecs(1).toString(QStringLiteral("yyyy-MM-ddTHH-mm-ssZ")),
        "taken");
    // Taken after the first registration, so that the comparison below shows that the failed
    // second one changed nothing.
    const QByteArray registered = readFile(file);
    const auto failed = MCPClientConfig::registerInClaudeDesktop();
    ASSERT_FALSE(failed.ok()) << "the backup name was free";
    EXPECT_TRUE(failed.error().startsWith(QStringLiteral("The backup copy “")))
        << failed.error().toStdString();
    EXPECT_EQ(readFile(file), registered);
    // The first backup still holds the file from before the first registration, not the registered
    // state.
    EXPECT_EQ(readFile(QFileInfo(file).path() + u'/' + first), R"({"mcpServers": {}})");
}

// Paths with characters that JSON or the shell treat specially still give a working snippet and
// working commands: the shell splits each command into exactly the intended words.
struct PathCase
{
    const char *name;
    const char *path;
};

class PathTexts : public testing::TestWithParam<PathCase>
{
};

// Lets a real shell do the splitting without running the command: printf repeats its format for
// each argument, so every word comes out on a line of its own. A word with a line break would be
// cut in two and an empty word dropped, so the paths in the rows must contain neither.
QStringList shellWords(const QString &command)
{
    QProcess sh;
    sh.start(
        QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + command });
    EXPECT_TRUE(sh.waitForFinished(10000));
    return QString::fromUtf8(sh.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_P(PathTexts, SurviveTheShellAndJson)
{
    const QString executable = QString::fromUtf8(GetParam().path);
    ClientConfigFixture f(executable);
    EXPECT_EQ(
        shellWords(MCPClientConfig::launchCommand()), (QStringList { executable, QStringLiteral("mcp") }));
    // The "--" ends the options, so what follows it is taken as the command to register.
    EXPECT_EQ(shellWords(MCPClientConfig::claudeCodeCommand()),
        (QStringList { "claude", "mcp", "add", "mirvo", "--", executable, "mcp" }));
    const json snippet = json::parse(MCPClientConfig::configurationSnippet().toStdString());
    const json entry = { { "command", executable.toStdString() }, { "args", { "mcp" } } };
    // The doubled braces matter: a list of pairs that start with a text becomes an object, whereas
    // { "mirvo", entry } alone would become an array of two elements.
    EXPECT_EQ(snippet, json({ { "mcpServers", { { "mirvo", entry } } } }));
    // Parsing hides the layout, so the number of line breaks is checked separately. It must be the
    // same for each path, the one with a tab included.
    EXPECT_EQ(MCPClientConfig::configurationSnippet().count(u'\n'), 4);

    EXPECT_TRUE(MCPClientConfig::registerInClaudeDesktop().ok());
    const json written = readJson(ClientConfigFixture::desktopFile());
    EXPECT_EQ(
        QString::fromStdString(written["mcpServers"]["mirvo"]["command"].get<std::string>()), executable);
    // Closes the circle: the status has to recognize the path after it was escaped, written and
    // read again.
    EXPECT_EQ(describe(MCPClientConfig::status(MCPClientConfig::Client::desktop)), "registered");
}

// Blanks and tabs would split an unquoted word, and $USER and `id` would be expanded even inside
// double quotes. A single quote would end a single-quoted word early. Double quotes, the backslash
// and the tab also need escaping in JSON. The doubled backslash in the source is a single one in
// the path.
INSTANTIATE_TEST_SUITE_P(Paths, PathTexts,
    testing::Values(PathCase { "Plain", "/usr/bin/mirvo" },
        PathCase { "Blanks", "/home/a b/Mirvo App/mirvo" },
        PathCase { "DoubleQuotes", "/home/a/Mirvo \"beta\"/mirvo" },
        PathCase { "Backslash", "/home/a/back\\slash/mirvo" },
        PathCase { "SingleQuote", "/home/a/it's/mirvo" },
        PathCase { "ShellSpecials", "/home/$USER/`id`/mirvo!" },
        PathCase { "Tab", "/home/a/tab\there/mirvo" }),
    [](const testing::TestParamInfo<PathCase> &row) { return std::string(row.param.name); });

} // namespace
