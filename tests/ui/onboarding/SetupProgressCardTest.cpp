// "First steps" at the sidebar's foot: the count and the struck steps follow the vaults, the
// calendar and the installed speech models; hiding is kept; each open step leads somewhere.
#include "OnboardingRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "platform/settings/UserDefaults.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/shell/SetupProgressCard.h"

#include <QAbstractButton>
#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

using Step = SetupProgressCard::Step;

// What is already done, one flag per step; the rows fill it by position as vault, calendar, model.
struct World
{
    bool vault;
    bool calendar;
    bool model;
};

// A state with or without its vault, a ready calendar and a speech model in the models folder.
struct CardRig
{
    std::unique_ptr<test::UiRig> rig;
    // Built after the rig and before the constructor body writes the model file. Counting that
    // file therefore depends on a later scan, which happens at the latest when the card is shown.
    WhisperModelStore models;

    explicit CardRig(World world)
        : rig(world.vault ? std::make_unique<test::UiRig>() : std::make_unique<test::NoVaultRig>())
    {
        // Only the plain rig needs starting, as NoVaultRig starts itself in its constructor. The
        // state must exist before the calendar is set below.
        if (world.vault)
            rig->start();
        if (world.calendar)
            rig->state->setTargetCalendarIdentifier(QStringLiteral("mirvo"));
        // The content is a dummy: a file of this name in the models folder is enough to count as
        // an installed model.
        if (world.model)
            rig->home.write(modelFile(), "model");
    }
    QString modelFile() const { return ".local/share/mirvo/models/ggml-base.bin"; }
    AppState &state() { return *rig->state; }
};

struct CountCase
{
    const char *name;
    World world;
    // Done steps over all steps, as the card writes it, such as "2/3".
    const char *count;
    bool shown;
};

class SetupCount : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(SetupCount, CountsAndStrikesTheDoneSteps)
{
    const CountCase &row = GetParam();
    CardRig rig(row.world);
    QWidget host;
    // The host is declared first, so the card is destroyed before it and leaves its parent's list
    // of children; the other order would delete a stack object.
    SetupProgressCard card(rig.state(), rig.models, &host);
    host.show();

    EXPECT_EQ(card.isVisibleTo(&host), row.shown);
    EXPECT_EQ(card.countText(), row.count);
    // Indexed by the Step value, so the order here must match the enumerators: notesFolder 0,
    // calendar 1, transcriptionModel 2.
    const bool done[] = { row.world.vault, row.world.calendar, row.world.model };
    for (Step step : { Step::notesFolder, Step::calendar, Step::transcriptionModel }) {
        const QAbstractButton *button = card.stepButton(step);
        EXPECT_EQ(button->font().strikeOut(), done[step]) << step;
        EXPECT_EQ(button->isEnabled(), !done[step]) << "a done step cannot be clicked: " << step;
    }
}

// Just the row with all three steps done expects a hidden card.
INSTANTIATE_TEST_SUITE_P(Rows, SetupCount,
    ::testing::Values(CountCase { "Nothing", { false, false, false }, "0/3", true },
        CountCase { "FolderAndModel", { true, false, true }, "2/3", true },
        CountCase { "FolderAndCalendar", { true, true, false }, "2/3", true },
        CountCase { "AllThree", { true, true, true }, "3/3", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SetupProgressCard, AStepUndoneLaterBringsTheCardBack)
{
    CardRig rig({ true, true, true });
    QWidget host;
    SetupProgressCard card(rig.state(), rig.models, &host);
    host.show();
    ASSERT_FALSE(card.isVisibleTo(&host));

    ASSERT_TRUE(QFile::remove(rig.rig->home.filePath(rig.modelFile())));
    // The test asks the store to look again after removing the file. The card itself gets no call,
    // so it has to follow the store: 3/3 becomes 2/3, and the card returns.
    rig.models.refresh();
    EXPECT_TRUE(card.isVisibleTo(&host));
    EXPECT_EQ(card.countText(), "2/3");
    // Losing the calendar counts down too.
    rig.state().setTargetCalendarIdentifier(std::nullopt);
    EXPECT_EQ(card.countText(), "1/3");
}

TEST(SetupProgressCard, ShowingTheCardRescansTheModels)
{
    CardRig rig({ true, false, false });
    QWidget host;
    SetupProgressCard card(rig.state(), rig.models, &host);
    // Read before the host is shown, to fix the starting point: the vault alone counts.
    EXPECT_EQ(card.countText(), "1/3");
    // A model that arrived while the card was out of sight counts once it is shown.
    rig.rig->home.write(rig.modelFile(), "model");
    // No refresh() is called here, so the step from 1/3 to 2/3 must come from showing the card.
    host.show();
    EXPECT_EQ(card.countText(), "2/3");
}

TEST(SetupProgressCard, HidingIsKeptForTheNextWindow)
{
    CardRig rig({ false, false, false });
    QWidget host;
    auto card = std::make_unique<SetupProgressCard>(rig.state(), rig.models, &host);
    host.show();
    ASSERT_TRUE(card->isVisibleTo(&host));
    EXPECT_EQ(card->hideButton()->toolTip(), "Hide");

    card->hideButton()->click();
    EXPECT_FALSE(card->isVisibleTo(&host));
    EXPECT_TRUE(platform::UserDefaults::standard().boolValue(SetupProgressCard::kHiddenKey));
    // The new card is built before the assignment deletes the old one. It can learn of the hiding
    // only from what the click has stored, not from the old card.
    card = std::make_unique<SetupProgressCard>(rig.state(), rig.models, &host);
    EXPECT_FALSE(card->isVisibleTo(&host));
}

TEST(SetupProgressCard, OpenStepsLeadToWhereTheyAreDone)
{
    CardRig rig({ false, false, false });
    const QString notes = rig.rig->home.filePath("Notes");
    QDir().mkpath(notes);
    QWidget host;
    SetupProgressCard card(rig.state(), rig.models, &host);
    host.show();
    Navigation &navigation = rig.state().navigation();

    // Leaves the editor in planning mode, which gives the next step a mode to switch back from.
    card.stepButton(Step::calendar)->click();
    EXPECT_EQ(navigation.editorMode(), EditorMode::planning);

    // A file is selected first, so that the empty selection checked below is the work of the click
    // and not the initial state.
    rig.state().note().setSelectedFile(rig.rig->put("Open.md"));
    card.stepButton(Step::transcriptionModel)->click();
    EXPECT_EQ(navigation.editorMode(), EditorMode::notes);
    EXPECT_EQ(rig.state().note().selectedFile(), std::nullopt);
    EXPECT_EQ(navigation.browseScope(), BrowseScope::of(BrowseScope::Kind::recordings));

    // Stands in for the folder dialog until the end of the test, so the click gets its answer
    // without a person.
    test::ScriptedFolderQuestion choose(notes);
    card.stepButton(Step::notesFolder)->click();
    EXPECT_EQ(choose.asked(), 1);
    // The count is 1 and not 3: the calendar and model steps only led to their places, while
    // choosing the folder completed its step at once.
    EXPECT_EQ(card.countText(), "1/3");
    EXPECT_FALSE(card.stepButton(Step::notesFolder)->isEnabled());
}

} // namespace
