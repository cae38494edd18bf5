/*
 * Checks which kind a calendar block is given and which colour follows from it. The fixture lays
 * out calendars, meeting notes and a linked task line on disk and indexes them once; each test
 * then asks the state about an event by its id. The kind picks a configured colour or, failing
 * that, the brand colour, until calendar colours are switched on and the event's own calendar
 * decides instead.
 */
#include "TaskRig.h"

#include "core/appstate/BlockColors.h"

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

// Events of the target calendar (Lokal/mirvo) and of a team calendar, with and without meeting
// notes and linked task lines.
class BlockColorsTest : public testing::Test
{
protected:
    BlockColorsTest()
    {
        // Calendar colours as the folders' "color" files hold them; Home/private has none.
        mirvo::test::writeFile(rig.home.root + "/Lokal/mirvo/color", "#102030");
        // The line break and the small letters are deliberate: the colour must still come out as
        // "FF8800".
        mirvo::test::writeFile(rig.home.root + "/Work/team/color", "#ff8800\n");
        rig.home.item(
            "p.ics", "uid-plain", "Dentist", "2026-07-13 15:00", "2026-07-13 16:00", {}, "Home/private");
        rig.home.item("own.ics", "uid-own", "Focus", "2026-07-13 09:00", "2026-07-13 10:00");
        rig.home.item("ownn.ics", "uid-own-note", "Review", "2026-07-13 11:00", "2026-07-13 12:00");
        rig.home.item(
            "n.ics", "uid-note", "Jour fixe", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
        rig.home.item(
            "t.ics", "uid-task", "Planning", "2026-07-13 13:00", "2026-07-13 14:00", {}, "Work/team");
        rig.home.item("x.ics", "uid-other", "Lunch", "2026-07-13 12:00", "2026-07-13 13:00", {}, "Work/team");
        // An evtnote marker ties a whole note to an event, the evt marker in plan.md ties a single
        // task line to one. Both need the reindex below before the state can find them.
        rig.write("Meetings/jf.md", "# Jour fixe\n<!-- evtnote:uid-note -->\n");
        rig.write("Meetings/review.md", "# Review\n<!-- evtnote:uid-own-note -->\n");
        rig.write("plan.md", "- [ ] Planning >2026-07-13 13:00-14:00 <!-- evt:uid-task -->\n");
        rig.reindex();
    }
    // The id must be one of those created in the constructor, as the result is dereferenced
    // unchecked.
    platform::CalendarEvent event(const QString &id) const { return *rig.service->findEvent(id); }
    // Changes a copy of the current configuration and hands it back through setConfig(), so
    // successive calls add up.
    void configure(const std::function<void(Config &)> &change)
    {
        Config config = rig.state->config();
        change(config);
        rig.state->setConfig(config);
    }

    TaskRig rig;
};

TEST_F(BlockColorsTest, KindsFirstMatchWins)
{
    AppState &state = *rig.state;
    EXPECT_EQ(state.blockKind(event("uid-own"), std::nullopt), BlockKind::own);
    // The target calendar is asked before the meeting note.
    EXPECT_EQ(state.blockKind(event("uid-own-note"), std::nullopt), BlockKind::own);
    EXPECT_EQ(state.blockKind(event("uid-note"), std::nullopt), BlockKind::withNote);
    // A task line the state finds makes a note; a task the caller passes makes the block one's own.
    EXPECT_EQ(state.blockKind(event("uid-task"), std::nullopt), BlockKind::withNote);
    // An empty task is enough: it is the presence of a task that counts, not what it says. The
    // same event without one is "other".
    EXPECT_EQ(state.blockKind(event("uid-other"), VaultTask {}), BlockKind::own);
    EXPECT_EQ(state.blockKind(event("uid-other"), std::nullopt), BlockKind::other);
    rig.settle();
}

TEST_F(BlockColorsTest, BrandColoursWithoutConfiguration)
{
    AppState &state = *rig.state;
    EXPECT_EQ(state.blockColor(event("uid-own"), std::nullopt), "FF5C57");
    EXPECT_EQ(state.blockColor(event("uid-note"), std::nullopt), "34BFA3");
    EXPECT_EQ(state.blockColor(event("uid-other"), std::nullopt), "667085");
    EXPECT_EQ(BlockColors::defaultBlockHex().at(BlockKind::own), "FF5C57");
    EXPECT_EQ(BlockColors::defaultBlockHex().at(BlockKind::withNote), "34BFA3");
    EXPECT_EQ(BlockColors::defaultBlockHex().at(BlockKind::other), "667085");
    rig.settle();
}

// One configured text for the note colour and the colour expected from it.
struct NoteColourRow
{
    const char *name;
    const char *configured;
    const char *expected;
};

// Inherits the whole fixture, so each row starts with freshly written calendars and notes.
class BlockColorsNoteColour : public BlockColorsTest, public testing::WithParamInterface<NoteColourRow>
{
};

TEST_P(BlockColorsNoteColour, ValidHexOrTheBrandColour)
{
    configure([](Config &c) { c.blockColorNote = QString::fromUtf8(GetParam().configured); });
    EXPECT_EQ(rig.state->blockColor(event("uid-note"), std::nullopt), GetParam().expected);
    // The other kinds keep theirs.
    EXPECT_EQ(rig.state->blockColor(event("uid-own"), std::nullopt), "FF5C57");
    rig.settle();
}

// Six hex digits are taken with or without "#" and come out in capitals. Anything else, such as
// the short "ABC" or a colour name, falls back to the brand colour 34BFA3.
INSTANTIATE_TEST_SUITE_P(Table, BlockColorsNoteColour,
    testing::Values(NoteColourRow { "UpperWithoutHash", "A1B2C3", "A1B2C3" },
        NoteColourRow { "LowerWithHash", "#a1b2c3", "A1B2C3" },
        NoteColourRow { "ThreeDigits", "ABC", "34BFA3" }, NoteColourRow { "ColourName", "teal", "34BFA3" },
        NoteColourRow { "Empty", "", "34BFA3" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BlockColorsTest, CalendarColoursOverrideEveryKind)
{
    configure([](Config &c) {
        c.blockColorOwn = "000000";
        c.blockColorOther = "111111";
    });
    EXPECT_EQ(rig.state->blockColor(event("uid-own"), std::nullopt), "000000");
    configure([](Config &c) { c.useCalendarColors = true; });
    // The calendar's colour beats the "000000" configured for own blocks.
    EXPECT_EQ(rig.state->blockColor(event("uid-own"), std::nullopt), "102030");
    // The task makes this an own block, yet the team calendar's colour is used and not the one for
    // own blocks.
    EXPECT_EQ(rig.state->blockColor(event("uid-other"), VaultTask {}), "FF8800");
    // Home/private has no colour to offer. The result is then 667085 and not the configured
    // "111111", which counts again once the switch is off.
    EXPECT_EQ(rig.state->blockColor(event("uid-plain"), std::nullopt), "667085");
    configure([](Config &c) { c.useCalendarColors = false; });
    EXPECT_EQ(rig.state->blockColor(event("uid-other"), std::nullopt), "111111");
    rig.settle();
}

} // namespace
