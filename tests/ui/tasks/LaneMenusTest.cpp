// The lane menus of the Kanban board: what they offer for a lane order and what their items do to
// the bound order text, the collapsed lanes and the configuration file.
#include "../UiRig.h"

#include "core/appstate/LaneStyles.h"
#include "core/config/Config.h"
#include "core/tasks/KanbanLanes.h"
#include "ui/tasks/lanes/LaneColorMenu.h"
#include "ui/tasks/lanes/LaneMenu.h"
#include "ui/tasks/lanes/LanesMenu.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The bindings the task overview will hand over, kept here as plain values.
struct Overview
{
    // The starting value lists all five lanes, the same text that "Restore default" writes back.
    QString order = QString::fromLatin1(KanbanLanes::kDefaultOrder);
    QList<TaskStatus> collapsed;
    std::optional<TaskStatus> renaming;
    QString draft;

    // The callbacks capture this, so the Overview must outlive any menu filled with them and must
    // stay at its address. The tests declare the rig before the menu, which means the menu is
    // destroyed first.
    LaneBindings bindings()
    {
        // The order is read through a getter instead of being copied, so a menu filled after an
        // assignment to order works on the new text. The other callbacks just store what the menu
        // hands over, ready for the test to compare.
        return { [this] { return order; }, [this](const QString &o) { order = o; },
            [this](const QList<TaskStatus> &c) { collapsed = c; },
            [this](std::optional<TaskStatus> r) { renaming = r; }, [this](const QString &d) { draft = d; } };
    }
};

// Joins a started application state with a plain Overview. What a menu item changes shows up in
// one of two places: the Overview for order, collapsed lanes and renaming, or the configuration
// file for names, colours and the fill.
struct LaneMenuRig : test::UiRig
{
    Overview overview;
    // configure edits the configuration before the state starts from it, so the lane styles
    // already hold the custom names or colours when a menu is first filled. An empty function
    // leaves the configuration as it is.
    LaneMenuRig(const std::function<void(Config &)> &configure = {})
    {
        Config c = config();
        if (configure)
            configure(c);
        start(c);
        // Written to disk at once because file() expects a file it can open, even in tests whose
        // menu item changes nothing in the configuration.
        EXPECT_TRUE(state->config().save().ok());
    }
    // The lane styles as the file holds them.
    QJsonObject file() const
    {
        QFile f(Config::path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject all = QJsonDocument::fromJson(f.readAll()).object();
        // Copies just the lane keys that are present. Without lane settings the result is an empty
        // object, and a key left behind with an empty map would still make the comparison fail.
        QJsonObject lanes;
        for (const char *key : { "laneNames", "laneColors", "laneFilled" })
            if (all.contains(key))
                lanes[key] = all[key];
        return lanes;
    }
};

// Text that does not parse gives an empty object, which equals a file without lane keys, so the
// literals passed here have to be valid JSON.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// One line per item: "—" a divider, "§ " a section, "▸" a submenu, "( )" disabled, "✓" checked.
QStringList items(const QMenu &menu)
{
    // The marks are added from the inside out: the submenu arrow at the end, then the tick in
    // front, then the brackets around everything. A disabled "Move left" reads "(Move left)", and
    // a checked entry reads "✓Color as accent".
    QStringList shown;
    for (const QAction *a : menu.actions()) {
        QString line
            = a->isSeparator() ? (a->text().isEmpty() ? QStringLiteral("—") : "§ " + a->text()) : a->text();
        if (a->menu())
            line += QStringLiteral(" ▸");
        if (a->isChecked())
            line = "✓" + line;
        if (!a->isEnabled())
            line = '(' + line + ')';
        shown << line;
    }
    return shown;
}

// Compares with the bare action text, without the marks items() adds: "Open" finds what items()
// shows as "Open ▸". Submenus are not searched. A miss is recorded as a failure but does not stop
// the test, so the caller gets a null pointer.
QAction *item(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no item " << text.toStdString() << " in " << items(menu).join(" | ").toStdString();
    return nullptr;
}

// Triggers the action without opening the menu. A missing item has already been reported by
// item(), so nothing more is needed here.
void choose(const QMenu &menu, const QString &text)
{
    if (QAction *a = item(menu, text))
        a->trigger();
}

// One lane in one order text, with the menu expected for it. A lane that the order does not name
// counts as hidden.
struct OfferCase
{
    const char *name;
    const char *order;
    TaskStatus lane;
    bool customised;
    QStringList items;
};

class LaneMenuOffers : public testing::TestWithParam<OfferCase>
{
};

TEST_P(LaneMenuOffers, ItemsInOrderWithTheirEnabledStates)
{
    const OfferCase &c = GetParam();
    // A colour of its own is enough to make a lane customised. It has to be in the configuration
    // before the rig starts, since the menu asks the lane styles whether there is anything to
    // reset.
    LaneMenuRig rig([&](Config &config) {
        if (c.customised)
            config.laneColors = Config::StringMap { { c.lane.rawValue(), "FF3B30" } };
    });
    rig.overview.order = c.order;
    QMenu menu;
    LaneMenu::fill(menu, rig.state->laneStyles(), rig.overview.bindings(), c.lane);
    EXPECT_EQ(items(menu), c.items);
}

// The ends of the visible order disable the move towards that end, and a lone lane has both moves
// disabled while "Hide" stays enabled. A hidden lane swaps the moves and "Hide" for "Show". In
// "done,open" the lane open is the rightmost, hence its disabled "Move right".
INSTANTIATE_TEST_SUITE_P(Lanes, LaneMenuOffers,
    testing::Values(OfferCase { "Leftmost", "open,inProgress,onHold,done,cancelled", TaskStatus::open, false,
                        { "Rename…", "Color ▸", "—", "(Move left)", "Move right", "—", "Hide" } },
        OfferCase { "Middle", "open,inProgress,onHold,done,cancelled", TaskStatus::onHold, false,
            { "Rename…", "Color ▸", "—", "Move left", "Move right", "—", "Hide" } },
        OfferCase { "Rightmost", "open,inProgress,onHold,done,cancelled", TaskStatus::cancelled, false,
            { "Rename…", "Color ▸", "—", "Move left", "(Move right)", "—", "Hide" } },
        OfferCase { "TheOnlyVisibleLane", "done", TaskStatus::done, false,
            { "Rename…", "Color ▸", "—", "(Move left)", "(Move right)", "—", "Hide" } },
        OfferCase { "Hidden", "done,open", TaskStatus::onHold, false, { "Rename…", "Color ▸", "—", "Show" } },
        OfferCase { "CustomisedOffersReset", "done,open", TaskStatus::open, true,
            { "Rename…", "Color ▸", "—", "Move left", "(Move right)", "—", "Hide", "—", "Reset" } },
        OfferCase { "HiddenAndCustomised", "done,open", TaskStatus::cancelled, true,
            { "Rename…", "Color ▸", "—", "Show", "—", "Reset" } }),
    [](const testing::TestParamInfo<OfferCase> &row) { return std::string(row.param.name); });

// Choosing item in the menu of lane has to turn the text order into the text after.
struct OrderCase
{
    const char *name;
    const char *order;
    TaskStatus lane;
    const char *item;
    const char *after;
};

class LaneMenuOrders : public testing::TestWithParam<OrderCase>
{
};

TEST_P(LaneMenuOrders, WriteTheBoundOrderText)
{
    const OrderCase &c = GetParam();
    LaneMenuRig rig;
    rig.overview.order = c.order;
    QMenu menu;
    LaneMenu::fill(menu, rig.state->laneStyles(), rig.overview.bindings(), c.lane);
    choose(menu, c.item);
    EXPECT_EQ(rig.overview.order, c.after);
    // Visibility and position travel through the bound text alone, so none of the lane style keys
    // may appear in the file.
    EXPECT_EQ(rig.file(), QJsonObject());
}

// The text is read into lanes, changed and written anew, which cleans it on the way:
// "open,,banana,done" is read as open and done, and moving open to the right gives "done,open".
// Hiding done in "done,open,done" removes both mentions.
INSTANTIATE_TEST_SUITE_P(Items, LaneMenuOrders,
    testing::Values(OrderCase { "MoveLeft", "done,open", TaskStatus::open, "Move left", "open,done" },
        OrderCase {
            "MoveRight", "open,inProgress,onHold", TaskStatus::open, "Move right", "inProgress,open,onHold" },
        OrderCase {
            "MoveDropsWhatIsNoLane", "open,,banana,done", TaskStatus::open, "Move right", "done,open" },
        OrderCase { "HideOne", "open,inProgress,done", TaskStatus::inProgress, "Hide", "open,done" },
        // Empty reads back as every lane.
        OrderCase { "HideTheOnlyVisible", "done", TaskStatus::done, "Hide", "" },
        OrderCase { "HideEveryRepetition", "done,open,done", TaskStatus::done, "Hide", "open" },
        OrderCase {
            "ShowGoesToTheRightEnd", "done,cancelled", TaskStatus::open, "Show", "done,cancelled,open" }),
    [](const testing::TestParamInfo<OrderCase> &row) { return std::string(row.param.name); });

// Choosing "Rename…" sets the lane being renamed and the draft through the bindings. The draft is
// the title as shown, so the blanks around the configured " Waiting " are gone.
TEST(LaneMenuRename, OpensTheDialogWithTheCurrentTitle)
{
    LaneMenuRig rig([](Config &config) {
        config.laneNames = Config::StringMap { { "onHold", " Waiting " } };
    });
    QMenu menu;
    LaneMenu::fill(menu, rig.state->laneStyles(), rig.overview.bindings(), TaskStatus::onHold);
    choose(menu, "Rename…");
    EXPECT_EQ(rig.overview.renaming, TaskStatus::onHold);
    EXPECT_EQ(rig.overview.draft, "Waiting");

    // The menu offers "Reset" because the lane had a name when it was filled. Resetting removes
    // the last entry of laneNames, and the key then leaves the file too; the title falls back to
    // the built-in one.
    choose(menu, "Reset");
    EXPECT_EQ(rig.file(), QJsonObject());
    EXPECT_EQ(rig.state->laneStyles().laneTitle(TaskStatus::onHold), "Delegated / on hold");
}

TEST(LaneColorMenu, PaletteUntranslatedWithSwatchesThenTheDefault)
{
    LaneMenuRig rig;
    // German shows which texts are translated: the colour names stay English, while the last item
    // becomes "Standardfarbe".
    Localization::setActiveLanguage("de");
    QMenu menu;
    LaneColorMenu::fill(menu, rig.state->laneStyles(), TaskStatus::done);
    EXPECT_EQ(items(menu),
        (QStringList {
            "Gray", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Pink", "—", "Standardfarbe" }));
    const QAction *green = item(menu, "Green");
    ASSERT_NE(green, nullptr);
    const QImage swatch = green->icon().pixmap(QSize(12, 12)).toImage();
    EXPECT_EQ(swatch.size(), QSize(12, 12));
    // The centre pixel carries the same colour that choosing "Green" stores below, 34C759.
    EXPECT_EQ(swatch.pixelColor(6, 6), QColor(0x34, 0xC7, 0x59));
    EXPECT_EQ(swatch.pixelColor(0, 0).alpha(), 0); // round, not square

    // One filled menu serves all three choices. The second colour replaces the first under the
    // same lane, and the default removes the entry together with the then empty laneColors.
    choose(menu, "Green");
    EXPECT_EQ(rig.file(), json(R"({"laneColors":{"done":"34C759"}})"));
    choose(menu, "Pink");
    EXPECT_EQ(rig.file(), json(R"({"laneColors":{"done":"FF2D55"}})"));
    choose(menu, "Standardfarbe");
    EXPECT_EQ(rig.file(), QJsonObject());
    // The active language is shared by the whole process, and other tests here compare English
    // labels.
    Localization::setActiveLanguage("en");
}

TEST(LanesMenu, VisibleThenHiddenLanesTheSurfaceAndTheDefaults)
{
    LaneMenuRig rig([](Config &config) { config.laneNames = Config::StringMap { { "done", "Shipped" } }; });
    rig.overview.order = "done,open";
    QMenu menu;
    LanesMenu::fill(menu, rig.state->laneStyles(), rig.overview.bindings());
    EXPECT_EQ(items(menu),
        (QStringList { "§ Visible", "Shipped ▸", "Open ▸", "§ Hidden", "In progress ▸",
            "Delegated / on hold ▸", "Cancelled ▸", "—", "§ Appearance", "✓Color as accent", "Solid color",
            "—", "Restore default" }));
    // Each lane's submenu is that lane's own menu.
    EXPECT_EQ(items(*item(menu, "Open")->menu()),
        (QStringList { "Rename…", "Color ▸", "—", "Move left", "(Move right)", "—", "Hide" }));
    // The submenu works on the bound order as well: cancelled was hidden and joins at the right
    // end, after done and open.
    choose(*item(menu, "Cancelled")->menu(), "Show");
    EXPECT_EQ(rig.overview.order, "done,open,cancelled");

    choose(menu, "Solid color");
    EXPECT_EQ(rig.file(), json(R"({"laneNames":{"done":"Shipped"},"laneFilled":true})"));
    // Built again, the menu shows what changed.
    LanesMenu::fill(menu, rig.state->laneStyles(), rig.overview.bindings());
    // Showing cancelled moved one lane from the hidden to the visible section without changing the
    // number of rows, so the two appearance items are still at indexes 9 and 10.
    EXPECT_EQ(items(menu).mid(9, 2), (QStringList { "Color as accent", "✓Solid color" }));
    // One submenu for each lane. Had the second fill kept the submenus of the first, there would
    // be ten; the colour menus do not count because they are not direct children.
    EXPECT_EQ(menu.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 5);
    // Accent is the default, so choosing it removes laneFilled from the file instead of writing
    // false.
    choose(menu, "Color as accent");
    EXPECT_EQ(rig.file(), json(R"({"laneNames":{"done":"Shipped"}})"));

    // Sets the fill and a different collapsed lane first, so that restoring has something to undo
    // in every place: the order, the collapsed lanes, the name of done and the fill. The collapsed
    // list is replaced, not extended, since open is no longer in it.
    choose(menu, "Solid color");
    rig.overview.collapsed = { TaskStatus::open };
    choose(menu, "Restore default");
    EXPECT_EQ(rig.overview.order, "open,inProgress,onHold,done,cancelled");
    EXPECT_EQ(rig.overview.collapsed, (QList<TaskStatus> { TaskStatus::done, TaskStatus::cancelled }));
    EXPECT_EQ(rig.file(), QJsonObject());
}

// An empty order text means that all lanes are visible, which leaves nothing to list under "§
// Hidden", so its heading goes too.
TEST(LanesMenu, EveryLaneVisibleLeavesOutTheHiddenSection)
{
    LaneMenuRig rig;
    rig.overview.order = "";
    QMenu menu;
    LanesMenu::attach(menu, rig.state->laneStyles(), rig.overview.bindings());
    // QMenu sends this signal just before it opens. Emitting it by hand gives the attached menu
    // its items without a popup on screen.
    emit menu.aboutToShow();
    EXPECT_EQ(items(menu),
        (QStringList { "§ Visible", "Open ▸", "In progress ▸", "Delegated / on hold ▸", "Done ▸",
            "Cancelled ▸", "—", "§ Appearance", "✓Color as accent", "Solid color", "—", "Restore default" }));
}

} // namespace
} // namespace mirvo
