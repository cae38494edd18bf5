// The settings window's copy of the configuration: what each stored value shows as, and what an
// edit is written back as, a default as an absent key except where the file keeps it.
#include "core/config/SettingsWorkingCopy.h"
#include "core/config/Config.h"
#include "support/TestEnv.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

using mirvo::Config;
using mirvo::SettingsWorkingCopy;
using Json = nlohmann::json;

namespace {

// One row of the table: a key is stored, the working copy is loaded and perhaps edited, and the
// key is compared after writing. A null Json stands for an absent key both before and after, so a
// row cannot express a null in the file.
struct KeyCase
{
    const char *name;
    const char *key;
    Json stored; // null: the key is absent
    // A plain function pointer, which only lambdas without captures convert to. Each edit
    // therefore has to contain its values itself.
    void (*edit)(SettingsWorkingCopy &); // none: saved as loaded
    Json saved; // null: the key is left out
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of the bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

Json fileWith(const KeyCase &c)
{
    // The required keys plus developerMenu, which serves as a bystander that edits of other keys
    // must leave alone.
    Json file = { { "vaultPath", "/home/al/Notes" }, { "targetCalendarName", "Mirvo" },
        { "defaultDurationMinutes", 30 }, { "developerMenu", true } };
    // Replaces a base value when the row names the same key: for "DurationEdited" the 30 becomes
    // 60 before decoding, and the edit then turns it into 45.
    if (!c.stored.is_null())
        file[c.key] = c.stored;
    return file;
}

class WorkingCopyKeys : public ::testing::TestWithParam<KeyCase>
{
};

// Follows the whole path of a settings change: JSON is decoded to a Config, loaded into the copy,
// edited, applied onto the same Config and encoded again.
TEST_P(WorkingCopyKeys, LoadsEditsAndWritesBackTheKey)
{
    const KeyCase &c = GetParam();
    QString error;
    const std::optional<Config> config
        = Config::decode(QByteArray::fromStdString(fileWith(c).dump()), &error);
    // Without a decoded configuration nothing below can run, so the test stops here and shows the
    // decoder's message.
    ASSERT_TRUE(config) << error.toStdString();
    SettingsWorkingCopy copy = SettingsWorkingCopy::load(*config);
    if (c.edit)
        c.edit(copy);
    // The loaded configuration is passed in again as the base, because the copy does not hold
    // everything. A key such as updateFeed reaches the output from there.
    const Json written = Json::parse(copy.applied(*config).encode().toStdString());
    // Tests for the presence of the key, so a key written with the value null would fail as well.
    if (c.saved.is_null())
        EXPECT_FALSE(written.contains(c.key)) << written.dump();
    else
        EXPECT_EQ(written.value(c.key, Json()), c.saved) << written.dump();
    // Whatever the copy does not hold stays as it was.
    if (std::string(c.key) != "developerMenu") {
        // Skipped for the rows that edit developerMenu itself, where the value is meant to change.
        EXPECT_EQ(written.value("developerMenu", Json()), Json(true));
    }
    // Loading turns the vault path into a vault list and applying turns it back, so this also
    // confirms that the round trip keeps the path.
    EXPECT_EQ(written.value("vaultPath", Json()), Json("/home/al/Notes"));
}

// Most rows come down to one rule: a value equal to its default is written as an absent key, even
// if the file had it, so a stored alarm of 5 disappears while 0 and -1 stay. Colours are trimmed,
// lose their "#" and become upper case, so " #12ab9f " gives "12AB9F", but "34BFA" has five digits
// and counts as the default. The folders differ: taskFolder keeps its blanks, the other two are
// trimmed, and the daily-notes folder is written even at its default.
const KeyCase keyCases[] = {
    { "LanguageAbsentStaysAbsent", "transcriptionLanguage", nullptr, nullptr, nullptr },
    { "LanguageEnglishKept", "transcriptionLanguage", "en", nullptr, "en" },
    { "LanguageGermanIsTheDefault", "transcriptionLanguage", "en",
        [](SettingsWorkingCopy &c) { c.trLanguage = "de"; }, nullptr },
    { "LanguageAuto", "transcriptionLanguage", nullptr, [](SettingsWorkingCopy &c) { c.trLanguage = "auto"; },
        "auto" },
    { "ModelChosen", "transcriptionModel", nullptr,
        [](SettingsWorkingCopy &c) { c.trModel = "ggml-large-v3-turbo.bin"; }, "ggml-large-v3-turbo.bin" },
    { "ModelAutomatic", "transcriptionModel", "ggml-own.bin",
        [](SettingsWorkingCopy &c) { c.trModel.clear(); }, nullptr },
    { "KeepAudioOff", "transcriptionKeepAudio", nullptr,
        [](SettingsWorkingCopy &c) { c.trKeepAudio = false; }, false },
    { "KeepAudioOnAgain", "transcriptionKeepAudio", false,
        [](SettingsWorkingCopy &c) { c.trKeepAudio = true; }, nullptr },
    { "KeepAudioStoredTrueIsWrittenAbsent", "transcriptionKeepAudio", true, nullptr, nullptr },
    { "SystemAudioOff", "recordSystemAudio", nullptr, [](SettingsWorkingCopy &c) { c.trSystemAudio = false; },
        false },
    { "SystemAudioStoredOffKept", "recordSystemAudio", false, nullptr, false },
    { "InputDeviceChosen", "recordInputDevice", nullptr,
        [](SettingsWorkingCopy &c) { c.trInputDevice = "alsa_input.usb-mic"; }, "alsa_input.usb-mic" },
    { "InputDeviceSystemDefault", "recordInputDevice", "alsa_input.usb-mic",
        [](SettingsWorkingCopy &c) { c.trInputDevice.clear(); }, nullptr },
    { "PlayerChosen", "mediaPlayerBundleID", nullptr,
        [](SettingsWorkingCopy &c) { c.trPlayer = "org.gnome.Totem.desktop"; }, "org.gnome.Totem.desktop" },
    { "PlayerAskEveryTime", "mediaPlayerBundleID", "mpv.desktop",
        [](SettingsWorkingCopy &c) { c.trPlayer.clear(); }, nullptr },
    { "PromptTrimmed", "transcriptionPrompt", nullptr,
        [](SettingsWorkingCopy &c) { c.trPrompt = " \n Quorvel, Ada Brandt\nKPI \t\n"; },
        "Quorvel, Ada Brandt\nKPI" },
    { "PromptOfBlanksIsAbsent", "transcriptionPrompt", "Quorvel",
        [](SettingsWorkingCopy &c) { c.trPrompt = "  \n\t \n "; }, nullptr },
    { "DiarizationOff", "diarizationEnabled", nullptr, [](SettingsWorkingCopy &c) { c.trDiarize = false; },
        false },
    { "DiarizationOnAgainRemovesTheKey", "diarizationEnabled", false,
        [](SettingsWorkingCopy &c) { c.trDiarize = true; }, nullptr },
    { "LanguageModelOn", "localModelEnabled", nullptr, [](SettingsWorkingCopy &c) { c.lmEnabled = true; },
        true },
    { "LanguageModelOffIsAbsent", "localModelEnabled", true,
        [](SettingsWorkingCopy &c) { c.lmEnabled = false; }, nullptr },
    { "LanguageModelStoredFalseIsWrittenAbsent", "localModelEnabled", false, nullptr, nullptr },
    { "LanguageModelFileChosen", "localModelFile", nullptr,
        [](SettingsWorkingCopy &c) { c.lmModel = "Qwen_Qwen3-1.7B-Q4_K_M.gguf"; },
        "Qwen_Qwen3-1.7B-Q4_K_M.gguf" },
    { "LanguageModelFileCleared", "localModelFile", "own.gguf",
        [](SettingsWorkingCopy &c) { c.lmModel.clear(); }, nullptr },
    // Calendar.
    { "VisibleCalendarsNoneMeansAll", "visibleCalendarIDs", Json::array({ "Lokal/mirvo" }),
        [](SettingsWorkingCopy &c) { c.visibleIDs.clear(); }, nullptr },
    { "VisibleCalendarsKeptUnknownIncluded", "visibleCalendarIDs", Json::array({ "gone/cal", "Lokal/mirvo" }),
        nullptr, Json::array({ "Lokal/mirvo", "gone/cal" }) },
    { "DurationAlwaysWritten", "defaultDurationMinutes", 60, nullptr, 60 },
    { "DurationEdited", "defaultDurationMinutes", 60, [](SettingsWorkingCopy &c) { c.duration = 45; }, 45 },
    { "DeleteOnDoneOn", "deleteEventOnTaskDone", nullptr,
        [](SettingsWorkingCopy &c) { c.deleteOnDone = true; }, true },
    { "DeleteOnDoneStoredFalseIsAbsent", "deleteEventOnTaskDone", false, nullptr, nullptr },
    { "DeleteOnCancelledOn", "deleteEventOnTaskCancelled", nullptr,
        [](SettingsWorkingCopy &c) { c.deleteOnCancelled = true; }, true },
    { "AutoBlockStoredTrueIsAbsent", "autoBlockTasks", true, nullptr, nullptr },
    { "AutoBlockOff", "autoBlockTasks", nullptr, [](SettingsWorkingCopy &c) { c.autoBlock = false; }, false },
    { "AlarmFiveIsAbsent", "blockAlarmMinutes", 5, nullptr, nullptr },
    { "AlarmNone", "blockAlarmMinutes", nullptr, [](SettingsWorkingCopy &c) { c.blockAlarm = -1; }, -1 },
    { "AlarmAtStart", "blockAlarmMinutes", nullptr, [](SettingsWorkingCopy &c) { c.blockAlarm = 0; }, 0 },
    { "CalendarColorsOn", "useCalendarColors", nullptr,
        [](SettingsWorkingCopy &c) { c.useCalendarColors = true; }, true },
    { "ColorDefaultInLowerCaseIsAbsent", "blockColorOwn", "#ff5c57", nullptr, nullptr },
    { "ColorOfFiveDigitsIsAbsent", "blockColorNote", "34BFA", nullptr, nullptr },
    { "ColorWordIsAbsent", "blockColorOther", "red", nullptr, nullptr },
    { "ColorOwnKeptInUpperCase", "blockColorOwn", " #12ab9f ", nullptr, "12AB9F" },
    { "ColorBackToDefault", "blockColorOther", "112233",
        [](SettingsWorkingCopy &c) { c.colorOther = "667085"; }, nullptr },
    // Notes.
    { "TaskFolderWrittenWithItsBlanks", "taskFolder", nullptr,
        [](SettingsWorkingCopy &c) { c.taskFolder = " Inbox "; }, " Inbox " },
    { "TaskFolderRootIsAbsent", "taskFolder", "Inbox", [](SettingsWorkingCopy &c) { c.taskFolder.clear(); },
        nullptr },
    { "DailyFolderDefaultIsWritten", "dailyNotesFolder", nullptr, nullptr, "Tagesnotizen" },
    { "DailyFolderTrimmed", "dailyNotesFolder", nullptr,
        [](SettingsWorkingCopy &c) { c.dailyFolder = " \tJournal\t "; }, "Journal" },
    { "DailyFolderOfBlanksIsAbsent", "dailyNotesFolder", "Journal",
        [](SettingsWorkingCopy &c) { c.dailyFolder = "  "; }, nullptr },
    { "TaskNotesDefaultWithBlanksIsAbsent", "taskNotesFolder", "Projekte",
        [](SettingsWorkingCopy &c) { c.taskNotesFolder = " Aufgaben "; }, nullptr },
    { "TaskNotesOther", "taskNotesFolder", nullptr,
        [](SettingsWorkingCopy &c) { c.taskNotesFolder = "Tasks"; }, "Tasks" },
    { "EditorWidthDefaultIsAbsent", "editorMaxWidth", 800, nullptr, nullptr },
    { "EditorWidthFull", "editorMaxWidth", nullptr, [](SettingsWorkingCopy &c) { c.editorMaxWidth = 0; }, 0 },
    { "CaptureInbox", "taskCapture", nullptr, [](SettingsWorkingCopy &c) { c.captureToInbox = true; },
        "inbox" },
    { "CaptureOtherTextIsRemoved", "taskCapture", "daily", nullptr, nullptr },
    // Lab and About.
    { "KeyTrimmed", "unsplashAccessKey", nullptr,
        [](SettingsWorkingCopy &c) { c.unsplashKey = " \nabc123\t\n"; }, "abc123" },
    { "KeyRemoved", "unsplashAccessKey", "abc", [](SettingsWorkingCopy &c) { c.unsplashKey.clear(); },
        nullptr },
    { "GraphOn", "graphEnabled", nullptr, [](SettingsWorkingCopy &c) { c.graphOn = true; }, true },
    { "GraphStoredFalseIsAbsent", "graphEnabled", false, nullptr, nullptr },
    { "DevMenuOff", "developerMenu", true, [](SettingsWorkingCopy &c) { c.devMenuOn = false; }, nullptr },
    { "AssistantTasksOn", "mcpTaskCreate", nullptr, [](SettingsWorkingCopy &c) { c.mcpTaskCreateOn = true; },
        true },
    { "GitOn", "gitAutoCommit", nullptr, [](SettingsWorkingCopy &c) { c.gitOn = true; }, true },
    { "ChannelBeta", "updateChannel", nullptr, [](SettingsWorkingCopy &c) { c.betaChannel = true; }, "beta" },
    { "ChannelOtherTextIsRemoved", "updateChannel", "nightly", nullptr, nullptr },
    // Kept as they are.
    { "FeedUntouched", "updateFeed", "file:///tmp/feed.json", nullptr, "file:///tmp/feed.json" },
    { "LiveRenderUntouched", "liveRender", false, nullptr, false },
};

// The row's name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, WorkingCopyKeys, ::testing::ValuesIn(keyCases),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WorkingCopy, LoadsTheDefaultsOfAnEmptyConfiguration)
{
    const SettingsWorkingCopy copy = SettingsWorkingCopy::load(Config {});
    // The defaults have two sources, the members' initial values and what load puts in for an
    // absent key. This comparison keeps them in step.
    EXPECT_EQ(copy, SettingsWorkingCopy {});
    // Fixed values are checked too, because the comparison above would still hold if both sources
    // changed together. Since a default is saved as an absent key, changing one changes what
    // existing files mean.
    EXPECT_EQ(copy.trLanguage, "de");
    EXPECT_TRUE(copy.trKeepAudio);
    EXPECT_TRUE(copy.trSystemAudio);
    EXPECT_TRUE(copy.trDiarize);
    EXPECT_FALSE(copy.lmEnabled);
    EXPECT_TRUE(copy.autoBlock);
    EXPECT_EQ(copy.blockAlarm, 5);
    EXPECT_EQ(copy.editorMaxWidth, 800);
    EXPECT_EQ(copy.colorOwn, "FF5C57");
    EXPECT_TRUE(copy.vaultList.isEmpty());
    // Nothing edited: the defaults stay absent keys, except the daily-notes folder, which the file
    // names once it has been saved from the window.
    Config expected;
    expected.dailyNotesFolder = QStringLiteral("Tagesnotizen");
    // Compares the whole configuration, so a setting that began to write its default would fail
    // here without a check of its own. It also requires the default duration of the copy to equal
    // that of Config, as the duration is written in every case.
    EXPECT_EQ(copy.applied(Config {}), expected);
}

TEST(WorkingCopy, SavingUntouchedWritesTheNormalForm)
{
    // A file that spells out defaults, with one colour in lower case, and describes its second
    // vault in the form with sharedVaultPath and manualSharedPaths instead of a vault list.
    const Json stored = { { "vaultPath", "/home/al/Notes" }, { "sharedVaultPath", "/home/al/Team" },
        { "manualSharedPaths", Json::array({ "/home/al/Team" }) }, { "targetCalendarName", "Mirvo" },
        { "defaultDurationMinutes", 60 }, { "autoBlockTasks", true }, { "blockAlarmMinutes", 5 },
        { "editorMaxWidth", 800 }, { "transcriptionLanguage", "de" }, { "taskNotesFolder", "Aufgaben" },
        { "blockColorNote", "34bfa3" } };
    const std::optional<Config> config = Config::decode(QByteArray::fromStdString(stored.dump()));
    ASSERT_TRUE(config);
    // Nothing is edited between loading and applying, so each difference from the stored file
    // comes from normalising.
    const Json written
        = Json::parse(SettingsWorkingCopy::load(*config).applied(*config).encode().toStdString());
    // The first six keys go because they hold defaults: "34bfa3" is recognised as the default
    // colour despite its letter case. The last two go because their content moves into the vault
    // list.
    for (const char *gone :
        { "autoBlockTasks", "blockAlarmMinutes", "editorMaxWidth", "transcriptionLanguage", "taskNotesFolder",
            "blockColorNote", "sharedVaultPath", "manualSharedPaths" })
        EXPECT_FALSE(written.contains(gone)) << gone;
    EXPECT_EQ(written["dailyNotesFolder"], "Tagesnotizen");
    EXPECT_EQ(written["vaultPath"], "/home/al/Notes");
    // Stops the test if the list is shorter, since indexing a constant JSON array beyond its end
    // is undefined.
    ASSERT_EQ(written["vaults"].size(), 2u);
    // The vault from vaultPath comes first and the shared one second. The order matters, because
    // applying takes vaultPath from the first entry.
    EXPECT_EQ(written["vaults"][0]["path"], "/home/al/Notes");
    EXPECT_EQ(written["vaults"][1]["path"], "/home/al/Team");
}

TEST(WorkingCopy, VaultListIsNormalisedOnSave)
{
    // Sets the home directory that "~/Notes" is expanded against, so the expected path is known.
    const mirvo::test::TempHome home;
    Config config;
    config.vaultPath = QStringLiteral("/old");
    SettingsWorkingCopy copy;
    // Each entry covers one rule. The first has blanks around path and name and a tilde to expand.
    // The second has a path of blanks and is dropped despite its name. The third has a name of
    // blanks, so one is made from its path. The fourth is the root directory, whose path offers no
    // component for a name.
    copy.vaultList = {
        { "id-1", "  ~/Notes\t", " Work ", false, QStringLiteral("📓"), QStringLiteral("#2864F0") },
        { "id-2", "   ", "Dropped", false, std::nullopt, std::nullopt },
        { "id-3", "/srv/Team/", "  ", true, std::nullopt, std::nullopt },
        { "id-4", "/", "", false, std::nullopt, std::nullopt },
    };
    const Config out = copy.applied(config);
    ASSERT_TRUE(out.vaults);
    // Four entries go in and three come out. The assertion protects the indexed access below,
    // where the positions have moved up by one after the dropped entry.
    ASSERT_EQ(out.vaults->size(), 3);
    // The icon and the colour pass through unchanged: a vault's colour keeps its "#", unlike the
    // block colours in the table above.
    EXPECT_EQ(out.vaults->at(0),
        (mirvo::VaultConfig {
            "id-1", home.path() + "/Notes", "Work", false, QStringLiteral("📓"), QStringLiteral("#2864F0") }));
    // "/srv/Team/" yields "Team", so the slash at the end does not lead to an empty name.
    EXPECT_EQ(out.vaults->at(1).name, "Team");
    EXPECT_TRUE(out.vaults->at(1).manualShared);
    // With no name given and none to be had from "/", the general name is used.
    EXPECT_EQ(out.vaults->at(2).name, "Vault");
    // vaultPath follows the first remaining vault and replaces "/old", so the two places cannot
    // disagree after saving.
    EXPECT_EQ(out.vaultPath, home.path() + "/Notes");

    // Nothing left to save: the stored vaults stay.
    copy.vaultList = { { "id-2", " ", "x", false, std::nullopt, std::nullopt } };
    // When each entry is dropped, the result keeps the old path and gets no list, instead of an
    // empty one that would leave the configuration without a vault.
    EXPECT_EQ(copy.applied(config).vaultPath, "/old");
    EXPECT_FALSE(copy.applied(config).vaults);
}

TEST(WorkingCopy, TargetCalendarOnlyWhenStillWritable)
{
    Config config;
    // The stored calendar is deliberately missing from the writable list below. It must survive
    // all the same when no valid new choice is made.
    config.targetCalendarName = QStringLiteral("Alt");
    config.targetCalendarID = QStringLiteral("Lokal/alt");
    // The first text of an entry is the id that targetID is compared with, and the second is the
    // title that gets written.
    const QList<mirvo::platform::CalendarInfo> writable = { { "Lokal/mirvo", "Mirvo", "Lokal", "", true },
        { "Work/tasks", "Aufgaben neu", "Work", "", true } };
    // The id passed here takes precedence over the stored one: the copy starts with "Work/tasks"
    // and not with "Lokal/alt".
    SettingsWorkingCopy copy = SettingsWorkingCopy::load(config, QStringLiteral("Work/tasks"));
    EXPECT_EQ(copy.targetID, "Work/tasks");
    // The calendar was renamed meanwhile: its title of now is written.
    Config out = copy.applied(config, writable);
    EXPECT_EQ(out.targetCalendarID, "Work/tasks");
    EXPECT_EQ(out.targetCalendarName, "Aufgaben neu");
    // Gone, or nothing chosen: the stored target stays.
    copy.targetID = QStringLiteral("Gone/cal");
    // "Gone/cal" is not among the writable calendars, so the choice is ignored. Id and name are
    // kept as a pair, which prevents a new id from being saved beside an old title.
    out = copy.applied(config, writable);
    EXPECT_EQ(out.targetCalendarID, "Lokal/alt");
    EXPECT_EQ(out.targetCalendarName, "Alt");
    // An empty id means that nothing was chosen. It does not clear the stored target.
    copy.targetID.clear();
    EXPECT_EQ(copy.applied(config, writable).targetCalendarID, "Lokal/alt");
}

} // namespace
