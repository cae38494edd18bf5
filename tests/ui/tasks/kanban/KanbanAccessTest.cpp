// The board on the accessibility bus: its buttons' names in the interface language, the painted
// cards as named list items, and a card's menu reachable under its lane's list while it is open.
#include "KanbanRig.h"

#include "core/i18n/Localization.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::KanbanRig;

// One row per language: the names expected for the done lane's two header buttons and for the
// collapsed cancelled lane's strip.
struct NameCase
{
    const char *language;
    const char *add;
    const char *collapse;
    const char *strip;
};

class KanbanButtonNames : public testing::TestWithParam<NameCase>
{
};

// Only the cancelled lane is collapsed, so one board holds both an expanded lane with its header
// buttons and a strip.
TEST_P(KanbanButtonNames, EveryButtonOfTheBoardIsNamedInTheInterfaceLanguage)
{
    KanbanRig rig;
    // Set before show(), so that the board comes up in the row's language.
    Localization::setActiveLanguage(QString::fromLatin1(GetParam().language));
    rig.show({ TaskStatus::cancelled });
    KanbanLane *done = rig.board->lane(TaskStatus::done);
    const QString add = done->addButton()->accessibleName();
    const QString collapse = done->collapseButton()->accessibleName();
    const QString strip = rig.board->strip(TaskStatus::cancelled)->accessibleName();
    QStringList unnamed;
    // A nameless button is recorded by its object name, so a failure says which one it is. One
    // without an object name still adds an empty entry and fails the comparison.
    for (QAbstractButton *button : rig.board->findChildren<QAbstractButton *>()) {
        if (QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty())
            unnamed << button->objectName();
    }
    // The names were copied into strings above, so English can be restored before the expectations
    // and a failing row does not leave its language to the next test.
    Localization::setActiveLanguage(QStringLiteral("en"));
    EXPECT_EQ(add, GetParam().add);
    EXPECT_EQ(collapse, GetParam().collapse);
    EXPECT_EQ(strip, GetParam().strip);
    EXPECT_EQ(unnamed, QStringList());
}

// The language becomes the last part of the test's name, as in "/de".
INSTANTIATE_TEST_SUITE_P(Kanban, KanbanButtonNames,
    testing::Values(NameCase { "en", "Create task: Done", "Collapse column", "Cancelled" },
        NameCase { "de", "Aufgabe anlegen: Erledigt", "Spalte einklappen", "Abgebrochen" }),
    [](const testing::TestParamInfo<NameCase> &row) { return std::string(row.param.language); });

TEST(KanbanAccess, CardsAreNamedItemsAndAnOpenCardMenuIsTheListsLastChild)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), "- [ ] One\n- [ ] Two\n");
    rig.show();
    auto *cards = rig.board->lane(TaskStatus::open)->findChild<KanbanCardList *>();
    ASSERT_TRUE(cards);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(cards);
    ASSERT_EQ(list->childCount(), 2);
    QStringList names;
    // Walks the tree both ways: the list's child i must name the list as its parent and be found
    // again at index i.
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *card = list->child(i);
        EXPECT_EQ(card->role(), QAccessible::ListItem);
        EXPECT_EQ(card->parent(), list);
        EXPECT_EQ(list->indexOfChild(card), i);
        names << card->text(QAccessible::Name);
    }
    EXPECT_EQ(names, rig.titles(TaskStatus::open));

    // The card's menu action opens the menu a right click opens.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Read straight after the action, with no events processed in between: the menu has to be open
    // by the time doAction() returns.
    QMenu *menu = cards->openMenu();
    ASSERT_TRUE(menu);
    // Two cards and the menu make three children. The menu comes last, at index 2, so the cards
    // keep the indices 0 and 1.
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface *shown = list->child(2);
    EXPECT_EQ(shown->object(), menu);
    // Stops here on an empty menu, because child(0) is dereferenced next.
    ASSERT_GT(shown->childCount(), 0);
    EXPECT_EQ(shown->child(0)->text(QAccessible::Name), "Status");

    menu->close();
    // The test returns to no event loop that would carry out deferred deletions, so they are
    // delivered by hand. `menu` must not be used after this; the list is then back to its two
    // cards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cards->openMenu());
    EXPECT_EQ(list->childCount(), 2);
}

} // namespace
} // namespace mirvo
