// Lane titles and colours the user chose, written into the configuration file and read back.
#include "files/StateRig.h"

#include "core/appstate/LaneStyles.h"
#include "core/appstate/StatusModel.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace mirvo;
using nlohmann::json;

namespace {

// A state whose configuration file exists (with the vault keys) before the lanes change it.
struct LaneRig : test::StateRig
{
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // a failed first save is recorded and the test goes on.
    LaneRig()
    {
        start();
        EXPECT_TRUE(state->config().save().ok());
    }
    LaneStyles &lanes() { return state->laneStyles(); }
    // The file as it is now; null when it cannot be read.
    json file() const
    {
        // An unreadable file gives JSON null. Text that does not parse gives a discarded value
        // instead of an exception. For both, contains() answers false, so a check that a key is
        // absent also passes when there is no file.
        QFile f(Config::path());
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        return json::parse(f.readAll().toStdString(), nullptr, false);
    }
};

struct TitleCase
{
    const char *name;
    const char *language;
    // None leaves laneNames out of the configuration, which is not the same as storing a text of
    // blanks.
    std::optional<QString> stored; // laneNames["onHold"]
    const char *title;
};

class LaneTitles : public testing::TestWithParam<TitleCase>
{
};

TEST_P(LaneTitles, CustomTitleTrimmedElseTheDefault)
{
    const TitleCase &c = GetParam();
    LaneRig rig;
    Localization::setActiveLanguage(c.language);
    Config config = rig.state->config();
    if (c.stored)
        config.laneNames = Config::StringMap { { "onHold", *c.stored } };
    // Puts the title in as it stands, without going through renameLane and its trimming, so the
    // reading side has to cope with raw text.
    rig.state->setConfig(config);
    EXPECT_EQ(rig.lanes().laneTitle(TaskStatus::onHold), QString::fromUtf8(c.title));
    // Follows the stored entry, not the title shown: the row with blanks only displays the default
    // title and still counts as customised.
    EXPECT_EQ(rig.lanes().laneIsCustomised(TaskStatus::onHold), c.stored.has_value());
    EXPECT_FALSE(rig.lanes().laneIsCustomised(TaskStatus::open));
    // The active language is shared by the whole program, so it goes back to English for the tests
    // that follow.
    Localization::setActiveLanguage("en");
}

// The trimmed row ends in a no-break space followed by a plain one, and both must go. A leading
// line break stays part of the title.
INSTANTIATE_TEST_SUITE_P(Titles, LaneTitles,
    testing::Values(TitleCase { "NoneStored", "en", std::nullopt, "Delegated / on hold" },
        TitleCase { "NoneStoredGerman", "de", std::nullopt, "Delegiert / wartet" },
        TitleCase { "Stored", "de", QString("Waiting"), "Waiting" },
        TitleCase { "BlanksAndTabsTrimmed", "en", QString(" \tWaiting for Anna\u00a0 "), "Waiting for Anna" },
        TitleCase { "BlanksOnly", "en", QString(" \t "), "Delegated / on hold" },
        TitleCase { "LineBreaksAreNoBlanks", "en", QString("\nWaiting"), "\nWaiting" }),
    [](const testing::TestParamInfo<TitleCase> &row) { return std::string(row.param.name); });

// Readable values come back as six upper-case digits: "34c759" becomes "34C759", and " #007AFF "
// loses its blanks and its hash sign. The other three fail for different reasons: three digits,
// letters that are not hexadecimal, and seven digits.
TEST(LaneColours, OnlyTextThatReadsAsAColour)
{
    LaneRig rig;
    Config config = rig.state->config();
    config.laneColors = Config::StringMap { { "open", "34c759" }, { "inProgress", " #007AFF " },
        { "onHold", "#FFF" }, { "done", "GGGGGG" }, { "cancelled", "34C7590" } };
    rig.state->setConfig(config);
    EXPECT_EQ(rig.lanes().laneHex(TaskStatus::open), QString("34C759"));
    EXPECT_EQ(rig.lanes().laneHex(TaskStatus::inProgress), QString("007AFF"));
    for (TaskStatus unreadable : { TaskStatus::onHold, TaskStatus::done, TaskStatus::cancelled })
        EXPECT_EQ(rig.lanes().laneHex(unreadable), std::nullopt) << unreadable.rawValue().toStdString();
    // An unreadable colour is still the user's: it stays until the lane is recoloured or reset.
    EXPECT_TRUE(rig.lanes().laneIsCustomised(TaskStatus::done));
    // The file was saved when the rig was built, before these colours were set; setConfig alone
    // does not write them out.
    EXPECT_EQ(rig.file().contains("laneColors"), false);
}

// Each step is one call of a writer; the file is read back after it.
struct Step
{
    const char *what;
    std::function<void(LaneStyles &)> call;
    // States the full expectation for the three keys: one that is not named here must be missing
    // from the file.
    const char *fileKeys; // laneNames, laneColors and laneFilled as the file holds them, as JSON
};

// The steps share one rig and build on each other, so each expected text describes the sum of the
// calls so far, and changing one step can alter what later ones must expect.
void runSteps(LaneRig &rig, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        step.call(rig.lanes());
        const json file = rig.file();
        // Only keys present in the file are copied. An expectation of {} therefore fails if a
        // writer leaves an empty object or a false value behind instead of removing the key.
        json lanes = json::object();
        for (const char *key : { "laneNames", "laneColors", "laneFilled" })
            if (file.contains(key))
                lanes[key] = file[key];
        EXPECT_EQ(lanes, json::parse(step.fileKeys)) << step.what;
        // The rest of the file is left as it was.
        EXPECT_EQ(file.value("vaultPath", ""), rig.vaults.first().toStdString()) << step.what;
        // An empty status line means that no failed save was reported.
        EXPECT_EQ(rig.state->status().text(), QString()) << step.what;
    }
}

// The third step passes the default title with blanks around it. It is trimmed before the
// comparison, so the entry is removed rather than stored as a custom name.
TEST(LaneStyleWriters, RenamesStoreTrimmedTitlesAndNeverAnEmptyObject)
{
    LaneRig rig;
    runSteps(rig,
        {
            { "rename with blanks", [](LaneStyles &l) { l.renameLane(TaskStatus::onHold, "  Waiting \t"); },
                R"({"laneNames":{"onHold":"Waiting"}})" },
            { "rename another", [](LaneStyles &l) { l.renameLane(TaskStatus::done, "Shipped"); },
                R"({"laneNames":{"onHold":"Waiting","done":"Shipped"}})" },
            { "back to the default title",
                [](LaneStyles &l) { l.renameLane(TaskStatus::onHold, " Delegated / on hold "); },
                R"({"laneNames":{"done":"Shipped"}})" },
            { "blanks only removes the last entry and the key",
                [](LaneStyles &l) { l.renameLane(TaskStatus::done, " \t "); }, "{}" },
        });
    EXPECT_EQ(rig.lanes().laneTitle(TaskStatus::onHold), "Delegated / on hold");
}

// The comparison uses the language active at the time of the call: in German "Erledigt" equals the
// default and stores nothing, while "Done" is kept as a title of the user's.
TEST(LaneStyleWriters, TheDefaultTitleIsTheOneOfTheCurrentLanguage)
{
    LaneRig rig;
    Localization::setActiveLanguage("de");
    runSteps(rig,
        {
            { "the German default", [](LaneStyles &l) { l.renameLane(TaskStatus::done, "Erledigt"); }, "{}" },
            { "the English default is a name of its own in German",
                [](LaneStyles &l) { l.renameLane(TaskStatus::done, "Done"); },
                R"({"laneNames":{"done":"Done"}})" },
        });
    EXPECT_EQ(rig.lanes().laneTitle(TaskStatus::done), "Done");
    Localization::setActiveLanguage("en");
}

TEST(LaneStyleWriters, ColoursFilledSurfacesAndResets)
{
    LaneRig rig;
    runSteps(rig,
        {
            { "colour", [](LaneStyles &l) { l.recolorLane(TaskStatus::done, QString("34C759")); },
                R"({"laneColors":{"done":"34C759"}})" },
            { "default colour of the only coloured lane",
                [](LaneStyles &l) { l.recolorLane(TaskStatus::done, std::nullopt); }, "{}" },
            { "solid colour", [](LaneStyles &l) { l.setLanesFilled(true); }, R"({"laneFilled":true})" },
            { "colour as accent removes the key", [](LaneStyles &l) { l.setLanesFilled(false); }, "{}" },
            { "again off", [](LaneStyles &l) { l.setLanesFilled(false); }, "{}" },
            { "build up",
                [](LaneStyles &l) {
                    // Gives one lane both a colour and a title, another lane a colour, and turns
                    // filling on, so that the reset of a single lane has something to remove and
                    // something to spare. As the only title belongs to the lane being reset, the
                    // laneNames key must vanish with it.
                    l.setLanesFilled(true);
                    l.recolorLane(TaskStatus::open, QString("FF3B30"));
                    l.recolorLane(TaskStatus::done, QString("34C759"));
                    l.renameLane(TaskStatus::done, "Shipped");
                },
                R"({"laneFilled":true,"laneColors":{"open":"FF3B30","done":"34C759"},"laneNames":{"done":"Shipped"}})" },
            { "reset one lane keeps the others and the surface style",
                [](LaneStyles &l) { l.resetLane(TaskStatus::done); },
                R"({"laneFilled":true,"laneColors":{"open":"FF3B30"}})" },
            { "reset everything", [](LaneStyles &l) { l.resetAllLaneStyles(); }, "{}" },
        });
    EXPECT_FALSE(rig.lanes().laneIsCustomised(TaskStatus::open));
    EXPECT_FALSE(rig.lanes().lanesFilled());
}

struct SaveFailure
{
    const char *name;
    // Receives the folder that holds the configuration file and makes the next save fail.
    std::function<void(const QString &folder)> spoil;
    bool needsPermissions; // chmod means nothing to root
};

class LaneStyleSaveFails : public testing::TestWithParam<SaveFailure>
{
};

// The screen keeps the change, and the status line says the file does not have it.
TEST_P(LaneStyleSaveFails, SaysSoAndKeepsTheChangeInMemory)
{
    const SaveFailure &c = GetParam();
    // Root may write despite the missing permission, so the save would succeed and there would be
    // no failure to observe.
    if (c.needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    // The rig comes first because its constructor has to save successfully; only then is the
    // folder spoiled.
    LaneRig rig;
    const QString folder = QFileInfo(Config::path()).absolutePath();
    c.spoil(folder);

    rig.lanes().renameLane(TaskStatus::open, "Backlog");

    // Only the prefix is compared; the reason that follows it is left open.
    EXPECT_TRUE(rig.state->status().text().startsWith("Save failed: "))
        << rig.state->status().text().toStdString();
    EXPECT_EQ(rig.lanes().laneTitle(TaskStatus::open), "Backlog");
    // In the read-only folder the old file can still be read and lacks the key. Where the folder
    // became a plain file, nothing can be opened, and the null result has no keys either.
    EXPECT_FALSE(rig.file().contains("laneNames"));
    // Entries cannot be deleted from a folder without write permission, so the owner gets it back
    // before the rig is torn down.
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The first row takes write permission from the folder, not from the file, so it fails only
// because saving needs to create or replace an entry there. The second leaves no folder at all.
INSTANTIATE_TEST_SUITE_P(Folders, LaneStyleSaveFails,
    testing::Values(
        SaveFailure { "ReadOnlyFolder",
            [](const QString &folder) { QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner); },
            true },
        SaveFailure { "FolderIsAFile",
            [](const QString &folder) {
                // The directory has to go first, since a file cannot be created at a path that a
                // directory still occupies.
                QDir(folder).removeRecursively();
                test::writeFile(folder, "not a folder\n");
            },
            false }),
    [](const testing::TestParamInfo<SaveFailure> &row) { return std::string(row.param.name); });

} // namespace
