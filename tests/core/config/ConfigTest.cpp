/*
 * Checks how the configuration travels between memory and disk: which keys are written and in what
 * order, which JSON is refused, where the file lies and how vaults are derived from it. Tests that
 * touch the file create a TempHome first, so saving and loading happen under a temporary home
 * directory. Decoding rules go through decodeWith, which adds a fragment to a minimal valid object
 * and needs no file. Config::read takes the file as it stands, while Config::load also tests the
 * vault path and may print a warning, which StdoutCapture collects by redirecting the process's
 * standard output.
 */
#include "core/config/Config.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace mirvo;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;
using nlohmann::json;

namespace {

// Every key set, each to a value of its own type.
Config everyKey()
{
    Config c;
    c.vaultPath = QStringLiteral("/home/u/Vault");
    // The two vaults differ on purpose in form: this one has an icon and a colour, so all six
    // members must reach the file.
    VaultConfig first { QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A"),
        QStringLiteral("/home/u/Vault"), QStringLiteral("Vault"), false, QStringLiteral("folder"),
        QStringLiteral("FF5C57") };
    // Without icon and colour this entry must shrink to four members. The umlaut in path and name
    // also sends non-ASCII text through the UTF-8 encoding.
    VaultConfig second { QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000B"),
        QStringLiteral("/srv/Team/ä"), QStringLiteral("Team ä"), true, std::nullopt, std::nullopt };
    c.vaults = QList<VaultConfig> { first, second };
    c.sharedVaultPath = QStringLiteral("/srv/Team/ä");
    c.manualSharedPaths = QStringList { QStringLiteral("/srv/Team/ä") };
    c.targetCalendarName = QStringLiteral("Arbeit");
    c.targetCalendarID = QStringLiteral("Lokal/mirvo");
    c.defaultDurationMinutes = 45;
    c.visibleCalendarIDs = QStringList { QStringLiteral("a"), QStringLiteral("b/c") };
    c.taskFolder = QStringLiteral("Planung");
    c.taskCapture = QStringLiteral("inbox");
    c.dailyNotesFolder = QStringLiteral("Journal");
    c.taskNotesFolder = QStringLiteral("ToDo");
    // One switch is set to true and the next to false, because a set false is a value of its own
    // and must be written, unlike an unset option.
    c.deleteEventOnTaskDone = true;
    c.deleteEventOnTaskCancelled = false;
    c.itemIcons = Config::StringMap { { QStringLiteral("Inbox.md"), QStringLiteral("📥") } };
    c.itemColors = Config::StringMap { { QStringLiteral("Projekte"), QStringLiteral("34BFA3") } };
    c.liveRender = false;
    c.unsplashAccessKey = QStringLiteral("key-123");
    c.graphEnabled = true;
    c.gitAutoCommit = true;
    c.updateChannel = QStringLiteral("beta");
    c.updateFeed = QStringLiteral("https://example.invalid/feed.json");
    c.laneNames = Config::StringMap { { QStringLiteral("open"), QStringLiteral("Offen") },
        { QStringLiteral("done"), QStringLiteral("Fertig") } };
    c.laneColors = Config::StringMap { { QStringLiteral("onHold"), QStringLiteral("667085") } };
    c.laneFilled = true;
    // A negative width, and further down an alarm of 0, must survive as numbers and not be
    // mistaken for "not set".
    c.editorMaxWidth = -1;
    c.blockColorOwn = QStringLiteral("112233");
    c.blockColorNote = QStringLiteral("445566");
    c.blockColorOther = QStringLiteral("778899");
    c.useCalendarColors = true;
    c.blockAlarmMinutes = 0;
    c.autoBlockTasks = false;
    c.transcriptionLanguage = QStringLiteral("en");
    c.transcriptionModel = QStringLiteral("ggml-small.bin");
    c.transcriptionKeepAudio = false;
    c.recordSystemAudio = false;
    c.recordInputDevice = QStringLiteral("alsa_input.usb");
    c.mediaPlayerBundleID = QStringLiteral("org.videolan.vlc");
    // The quotation marks and the line break have to be escaped in JSON, and must come back as the
    // same characters.
    c.transcriptionPrompt = QStringLiteral("Besprechung \"Q3\"\nmit Umlauten");
    c.localModelFile = QStringLiteral("model.gguf");
    c.localModelEnabled = true;
    c.diarizationEnabled = false;
    c.developerMenu = true;
    c.mcpTaskCreate = true;
    return c;
}

// The names stand in ascending byte order, which is also the order expected in the file. A new key
// needs an entry at its sorted place here and a value in everyKey, or the count and the order
// checks of the round trip fail.
const char *const kAllKeys[] = {
    "autoBlockTasks",
    "blockAlarmMinutes",
    "blockColorNote",
    "blockColorOther",
    "blockColorOwn",
    "dailyNotesFolder",
    "defaultDurationMinutes",
    "deleteEventOnTaskCancelled",
    "deleteEventOnTaskDone",
    "developerMenu",
    "diarizationEnabled",
    "editorMaxWidth",
    "gitAutoCommit",
    "graphEnabled",
    "itemColors",
    "itemIcons",
    "laneColors",
    "laneFilled",
    "laneNames",
    "liveRender",
    "localModelEnabled",
    "localModelFile",
    "manualSharedPaths",
    "mcpTaskCreate",
    "mediaPlayerBundleID",
    "recordInputDevice",
    "recordSystemAudio",
    "sharedVaultPath",
    "targetCalendarID",
    "targetCalendarName",
    "taskCapture",
    "taskFolder",
    "taskNotesFolder",
    "transcriptionKeepAudio",
    "transcriptionLanguage",
    "transcriptionModel",
    "transcriptionPrompt",
    "unsplashAccessKey",
    "updateChannel",
    "updateFeed",
    "useCalendarColors",
    "vaultPath",
    "vaults",
    "visibleCalendarIDs",
};

// The keys of the file in the order they stand in it.
std::vector<std::string> keysInFileOrder(const QByteArray &bytes)
{
    // The text itself is scanned because a parsed nlohmann::json object sorts its keys, so the
    // order in the file could not be seen from it.
    std::vector<std::string> keys;
    // Exactly two spaces before the quotation mark pick out the top level of a file indented by
    // two: a key inside a vault is indented further, so its third character is a space and does
    // not match. The colon must follow the closing quotation mark directly. Line breaks inside
    // values are written as \n, so a long text cannot start a line that looks like a key.
    static const QRegularExpression topLevelKey(
        QStringLiteral("^  \"([^\"]+)\":"), QRegularExpression::MultilineOption);
    auto it = topLevelKey.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext())
        keys.push_back(it.next().captured(1).toStdString());
    return keys;
}

// Saves everyKey, examines the written text and then reads it back. Checking the text as well
// matters, because a key missing from both the writer and the reader's result could only be
// noticed by name or count.
TEST(Config, EveryKeyRoundTripsThroughTheFile)
{
    TempHome home;
    const Config c = everyKey();
    EXPECT_TRUE(c.save().ok());
    const QByteArray bytes = test::readFile(Config::path());
    const json j = json::parse(bytes.toStdString());
    // The count catches a key that was dropped or added. It is an assertion, so the member checks
    // below do not run on an object of the wrong size.
    ASSERT_EQ(j.size(), std::size(kAllKeys));
    const std::vector<std::string> expected(std::begin(kAllKeys), std::end(kAllKeys));
    EXPECT_EQ(keysInFileOrder(bytes), expected);
    EXPECT_EQ(j["vaults"][1].size(), 4u) << "absent icon and colour are left out";
    // A vault's manualShared is written even when false, since decoding refuses a vault without
    // it.
    EXPECT_EQ(j["vaults"][0]["manualShared"], false);
    EXPECT_EQ(j["defaultDurationMinutes"], 45);
    EXPECT_EQ(j["transcriptionPrompt"], "Besprechung \"Q3\"\nmit Umlauten");

    // Uses read and not load: the vault path is made up, and load would refuse a directory that
    // does not exist.
    const auto back = Config::read();
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == c);
    EXPECT_EQ(back->vaults, c.vaults);
}

TEST(Config, OnlyTheRequiredKeysAreWrittenWhenNothingElseIsSet)
{
    TempHome home;
    Config c;
    // The temporary home is a real directory, which the call to load further down requires of the
    // vault path.
    c.vaultPath = home.path();
    c.targetCalendarName = QStringLiteral("Mirvo");
    c.defaultDurationMinutes = 60;
    EXPECT_TRUE(c.save().ok());
    const QByteArray bytes = test::readFile(Config::path());
    EXPECT_EQ(keysInFileOrder(bytes),
        (std::vector<std::string> { "defaultDurationMinutes", "targetCalendarName", "vaultPath" }));
    // An unset option must be missing from the file altogether, not present with a null value.
    EXPECT_FALSE(bytes.contains("null"));
    const auto back = Config::load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == c);
}

// The three required members without the enclosing braces, so that further members can be appended
// before the object is closed.
const char *const kMinimal
    = R"("vaultPath": "/tmp", "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60)";

std::optional<Config> decodeWith(const std::string &more)
{
    // The comma is added only with something to follow it, as a trailing comma would be invalid
    // JSON. With "\"taskFolder\": 3" the text ends in "60, \"taskFolder\": 3}".
    std::string text = std::string("{") + kMinimal + (more.empty() ? "" : ", " + more) + "}";
    return Config::decode(QByteArray::fromStdString(text));
}

TEST(Config, WhatMakesTheFileUnreadable)
{
    // Each fragment joins an otherwise valid file, so it alone decides the result. An unknown key
    // is ignored and null counts as absent, but one known key of the wrong type makes the whole
    // file unreadable, even deep inside a list or a vault. Numbers and booleans do not stand in
    // for each other. The smallest 64-bit integer is accepted, while 99999999999999999999 does not
    // fit into 64 bits and is refused, as is the fraction 1.5.
    const std::pair<const char *, bool> rows[] = {
        { "", true },
        { R"("unknownKey": {"x": [1, 2]})", true },
        { R"("liveRender": "yes")", false },
        { R"("liveRender": 1)", false },
        { R"("liveRender": null)", true },
        { R"("editorMaxWidth": true)", false },
        { R"("editorMaxWidth": 1.5)", false },
        { R"("editorMaxWidth": "800")", false },
        { R"("editorMaxWidth": 99999999999999999999)", false },
        { R"("editorMaxWidth": -9223372036854775808)", true },
        { R"("taskFolder": 3)", false },
        { R"("taskFolder": ["a"])", false },
        { R"("visibleCalendarIDs": ["a", 1])", false },
        { R"("visibleCalendarIDs": "a")", false },
        { R"("itemIcons": {"a": 1})", false },
        { R"("itemIcons": ["a"])", false },
        { R"("vaults": [{"id": "x", "path": "/p", "name": "P"}])", false },
        { R"("vaults": [{"id": "x", "path": "/p", "name": "P", "manualShared": "no"}])", false },
        { R"("vaults": [{"id": "x", "path": "/p", "name": "P", "manualShared": false, "icon": null}])",
            true },
        { R"("vaults": [{"id": "x", "path": "/p", "name": "P", "manualShared": false, "color": 7}])", false },
        { R"("vaults": {})", false },
    };
    for (const auto &[more, readable] : rows)
        EXPECT_EQ(decodeWith(more).has_value(), readable) << more;

    // These are whole texts, because they break what decodeWith supplies: each required key
    // missing in turn, one null, one of the wrong type, then a top level that is no object, a
    // truncated object and no text at all. Null is accepted for optional keys but not for required
    // ones.
    const char *const broken[] = {
        R"({"targetCalendarName": "Mirvo", "defaultDurationMinutes": 60})",
        R"({"vaultPath": "/tmp", "defaultDurationMinutes": 60})",
        R"({"vaultPath": "/tmp", "targetCalendarName": "Mirvo"})",
        R"({"vaultPath": null, "targetCalendarName": "Mirvo", "defaultDurationMinutes": 60})",
        R"({"vaultPath": "/tmp", "targetCalendarName": "Mirvo", "defaultDurationMinutes": "60"})",
        R"([])",
        R"("text")",
        R"({"vaultPath": "/tmp",)",
        "",
    };
    for (const char *text : broken)
        EXPECT_FALSE(Config::decode(QByteArray(text))) << text;
}

TEST(Config, NullAndMissingReadAsAbsent)
{
    const auto c
        = decodeWith(R"("liveRender": null, "vaults": null, "itemIcons": null, "blockAlarmMinutes": null)");
    ASSERT_TRUE(c);
    // These options are std::optional, so the checks ask whether a value is present, not whether
    // it is false or zero. A stored false would fail here.
    EXPECT_FALSE(c->liveRender);
    EXPECT_FALSE(c->vaults);
    EXPECT_FALSE(c->itemIcons);
    EXPECT_FALSE(c->blockAlarmMinutes);
    // This key does not occur in the text at all and must end up the same as the ones given as
    // null.
    EXPECT_FALSE(c->gitAutoCommit);
    // Empty is different from absent: an empty list, text or map must arrive as a present value.
    // The comparisons below would fail for an option without a value.
    const auto empty = decodeWith(R"("vaults": [], "taskFolder": "", "itemIcons": {})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->vaults, QList<VaultConfig>());
    EXPECT_EQ(empty->taskFolder, QString());
    EXPECT_EQ(empty->itemIcons, Config::StringMap());
}

// Captures what a call writes to standard output.
class StdoutCapture
{
public:
    // Redirects the descriptor, not a stream object, so text written through stdio anywhere in the
    // process lands in the temporary file.
    StdoutCapture()
    {
        // Text still buffered from before belongs to the real output. Without this flush it would
        // be written into the temporary file later and show up as captured.
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        // A file from tmpfile has no name to clean up and disappears once it is closed.
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    // Gives standard output back even if the test leaves the block without calling take.
    ~StdoutCapture() { restore(); }
    // Ends the capture and returns everything written since construction. Restoring comes first,
    // because its flush is what moves the last buffered text into the file.
    QByteArray take()
    {
        restore();
        // The redirected output shares its position with this file, so after writing it stands at
        // the end. Reading without going back would yield nothing.
        std::rewind(m_file);
        QByteArray out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            out.append(buf, qsizetype(n));
        return out;
    }

private:
    // Can be called twice: take calls it, and the destructor calls it again.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Must run while the descriptor still leads to the temporary file, otherwise the buffered
        // text would appear on the real output and be missing from the capture.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        // Marks the saved descriptor as used up, so a second call neither redirects again nor
        // closes a number that may belong to something else by then.
        m_saved = -1;
    }
    // The descriptor of the real standard output while a capture runs, and -1 when there is
    // nothing to restore.
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

TEST(Config, LoadTestsTheVaultPathAsStored)
{
    TempHome home;
    // This directory has to exist for both halves of the test: the absolute path to it is accepted
    // below, while "~/Notes", which would expand to it, is refused.
    QDir().mkpath(home.filePath(QStringLiteral("Notes")));
    // Writes the file directly instead of through Config::save, so the stored path is exactly the
    // given text.
    auto writeWithVault = [&](const QString &vaultPath) {
        json j = { { "vaultPath", vaultPath.toStdString() }, { "targetCalendarName", "Mirvo" },
            { "defaultDurationMinutes", 60 } };
        home.write(QStringLiteral(".config/mirvo/config.json"), QByteArray::fromStdString(j.dump()));
    };

    writeWithVault(home.filePath(QStringLiteral("Notes")));
    {
        StdoutCapture out;
        EXPECT_TRUE(Config::load());
        EXPECT_EQ(out.take(), QByteArray());
    }

    // The stored path and the path shown in the warning. The rows are a tilde path, which load
    // does not expand, a directory that is missing, a path that exists but is a regular file, and
    // an empty path.
    const std::pair<QString, QString> invalid[] = {
        { QStringLiteral("~/Notes"), QStringLiteral("~/Notes") },
        { home.filePath(QStringLiteral("Missing")), home.filePath(QStringLiteral("Missing")) },
        { home.filePath(QStringLiteral(".config/mirvo/config.json")),
            home.filePath(QStringLiteral(".config/mirvo/config.json")) },
        { QString(), QString() },
    };
    for (const auto &[stored, shown] : invalid) {
        writeWithVault(stored);
        // A new capture per row, started after the file is written and ended by take, keeps the
        // warning of one row out of the next.
        StdoutCapture out;
        EXPECT_FALSE(Config::load()) << stored.toStdString();
        // The path is shown as it was stored. For the empty one the brackets stay empty.
        EXPECT_EQ(QString::fromUtf8(out.take()),
            QStringLiteral("⚠️  Konfiguration gefunden, aber vaultPath ungültig (") + shown
                + QStringLiteral(") — Einrichtung startet neu.\n\n"));
        // Reading without the test takes the file as it stands.
        EXPECT_TRUE(Config::read());
    }

    // Missing and undecodable files say nothing.
    home.write(QStringLiteral(".config/mirvo/config.json"), R"({"vaultPath": "/tmp"})");
    {
        // The file just written lacks the calendar name and the duration, so decoding fails before
        // the vault path is considered, and the warning about the path must not appear.
        StdoutCapture out;
        EXPECT_FALSE(Config::load());
        EXPECT_EQ(out.take(), QByteArray());
    }
    QFile::remove(Config::path());
    {
        StdoutCapture out;
        EXPECT_FALSE(Config::load());
        EXPECT_EQ(out.take(), QByteArray());
    }
}

// Each override sits in a block of its own, so it is over before the next one begins.
TEST(Config, PathFollowsMirvoConfigDir)
{
    TempHome home;
    EXPECT_EQ(Config::path(), home.path() + QStringLiteral("/.config/mirvo/config.json"));
    {
        // A variable that is set but empty counts as not set.
        ScopedEnv empty("MIRVO_CONFIG_DIR", "");
        EXPECT_EQ(Config::path(), home.path() + QStringLiteral("/.config/mirvo/config.json"));
    }
    {
        // A relative directory is resolved against the current one, so the result is an absolute
        // path.
        ScopedEnv relative("MIRVO_CONFIG_DIR", "some/conf");
        EXPECT_EQ(Config::path(), QDir::currentPath() + QStringLiteral("/some/conf/config.json"));
    }
    {
        ScopedEnv absolute("MIRVO_CONFIG_DIR", (home.path() + "/elsewhere").toUtf8());
        EXPECT_EQ(Config::path(), home.path() + QStringLiteral("/elsewhere/config.json"));
    }
    {
        // The slash at the end must not produce a double one before the file name.
        ScopedEnv trailing("MIRVO_CONFIG_DIR", (home.path() + "/elsewhere/").toUtf8());
        EXPECT_EQ(Config::path(), home.path() + QStringLiteral("/elsewhere/config.json"));
    }
    {
        // The root is the case where the slash cannot be stripped: the result is "/config.json",
        // neither "//config.json" nor a relative name.
        ScopedEnv root("MIRVO_CONFIG_DIR", "/");
        EXPECT_EQ(Config::path(), QStringLiteral("/config.json"));
    }
    {
        // XDG_CONFIG_HOME does not move the configuration file.
        ScopedEnv xdg("XDG_CONFIG_HOME", (home.path() + "/xdg").toUtf8());
        EXPECT_EQ(Config::path(), home.path() + QStringLiteral("/.config/mirvo/config.json"));
    }
}

TEST(Config, ResolvedVaults)
{
    TempHome home;
    Config c;
    c.vaultPath = QStringLiteral("~/Notes");
    // A list that is present but empty is treated like no list: the vaults are then derived from
    // vaultPath and sharedVaultPath.
    c.vaults = QList<VaultConfig>();
    // Accepts a UUID in its hyphenated form without braces, in either letter case.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));

    auto one = c.resolvedVaults();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].path, home.path() + QStringLiteral("/Notes"));
    EXPECT_EQ(one[0].name, QStringLiteral("Notes"));
    EXPECT_FALSE(one[0].manualShared);
    EXPECT_FALSE(one[0].icon);
    EXPECT_FALSE(one[0].color);
    EXPECT_TRUE(uuid.match(one[0].id).hasMatch()) << one[0].id.toStdString();
    // Derived vaults get a new id on each call, so ids from two calls cannot be compared unless
    // the list has been stored.
    EXPECT_NE(c.resolvedVaults()[0].id, one[0].id) << "a fresh identity every time";

    // An empty shared path adds no second vault.
    c.sharedVaultPath = QString();
    EXPECT_EQ(c.resolvedVaults().size(), 1);

    c.sharedVaultPath = QStringLiteral("/srv/Team");
    // The list marks vaults as manually shared. The first vault's path is already expanded to the
    // absolute one, but "~/Notes" in the list is not, so they differ. "/srv/Team" is the same text
    // on both sides and matches.
    c.manualSharedPaths = QStringList { QStringLiteral("/srv/Team"), QStringLiteral("~/Notes") };
    auto two = c.resolvedVaults();
    ASSERT_EQ(two.size(), 2);
    EXPECT_FALSE(two[0].manualShared) << "compared after expansion, as exact text";
    EXPECT_EQ(two[1].path, QStringLiteral("/srv/Team"));
    EXPECT_EQ(two[1].name, QStringLiteral("Team"));
    EXPECT_TRUE(two[1].manualShared);
    EXPECT_TRUE(uuid.match(two[1].id).hasMatch());

    // The reverse case: the expanded home path now matches the first vault, while the slash at the
    // end keeps "/srv/Team/" from matching "/srv/Team".
    c.manualSharedPaths
        = QStringList { home.path() + QStringLiteral("/Notes"), QStringLiteral("/srv/Team/") };
    two = c.resolvedVaults();
    EXPECT_TRUE(two[0].manualShared);
    EXPECT_FALSE(two[1].manualShared);

    // Once the list has an entry it is returned unchanged, and the vault path and shared path set
    // above no longer contribute.
    c.vaults = QList<VaultConfig> { { QStringLiteral("id"), QStringLiteral("/x"), QStringLiteral("X"), false,
        {}, {} } };
    EXPECT_EQ(c.resolvedVaults(), *c.vaults);
}

TEST(VaultConfig, RecommendedName)
{
    TempHome home;
    // The name is the last component of the path, after a closing slash is dropped and the tilde
    // expanded. That is why "~" alone gives the name of the temporary home directory. An empty
    // path falls back to "Vault".
    const std::pair<QString, QString> rows[] = {
        { QString(), QStringLiteral("Vault") },
        { QStringLiteral("/Users/a/Vault Work"), QStringLiteral("Vault Work") },
        { QStringLiteral("/Users/a/Notes/"), QStringLiteral("Notes") },
        { QStringLiteral("~/Notes"), QStringLiteral("Notes") },
        { QStringLiteral("~"), QDir(home.path()).dirName() },
        { QStringLiteral("relative"), QStringLiteral("relative") },
    };
    for (const auto &[path, name] : rows)
        EXPECT_EQ(VaultConfig::recommendedName(path), name) << path.toStdString();
}

} // namespace
