/*
 * Drives the search field of the main window with real clicks and keys, and checks that the field,
 * its button and the query in the state agree. The fixture shows a window over a small vault, and
 * its helper opens the field and types into it. The tests cover opening, the ways of closing, and
 * a focus request that comes from the state. The last test looks up the field in a widget tree
 * built by hand.
 */
#include "UiRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultSearch.h"
#include "ui/notepane/SearchToolbarItem.h"
#include "ui/shell/MainView.h"
#include "ui/sidebar/FileTreePane.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

class SearchToolbarItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.put("Weekly.md", "# Weekly\n");
        rig.start();
        view = std::make_unique<MainView>(*rig.state);
        view->resize(1280, 800);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Key input and the focus checks below need an active window; being exposed is not enough
        // for that.
        view->activateWindow();
    }
    SearchToolbarItem &item() { return view->searchItem(); }
    void openAndType(const char *text)
    {
        QTest::mouseClick(&item().searchButton(), Qt::LeftButton);
        ASSERT_TRUE(item().isOpen());
        // Focus may arrive only after the event loop has turned, so it is awaited before the
        // typing starts.
        ASSERT_TRUE(mirvo::test::waitFor([&] { return item().field().hasFocus(); }));
        QTest::keyClicks(&item().field(), text);
    }

    // Declared before the view, which holds on to the rig's state: members go in reverse order, so
    // the view is destroyed first.
    mirvo::test::UiRig rig;
    std::unique_ptr<MainView> view;
};

TEST_F(SearchToolbarItemTest, CollapsedItIsAButtonThatOpensAnEmptyField)
{
    EXPECT_FALSE(item().isOpen());
    EXPECT_TRUE(item().searchButton().isVisible());
    EXPECT_FALSE(item().field().isVisible());
    EXPECT_EQ(item().searchButton().toolTip(), "Search vault");
    openAndType("week");
    EXPECT_EQ(rig.state->search().query(), "week");
    EXPECT_FALSE(item().searchButton().isVisible());
    EXPECT_EQ(item().field().placeholderText(), "Search vault");
}

struct CloseCase
{
    const char *name;
    int how; // 0 Return, 1 Escape, 2 the clear button
};

class SearchCloseTest : public SearchToolbarItemTest, public ::testing::WithParamInterface<CloseCase>
{
};

// Return ends the search just as Escape does: it leaves no query behind.
TEST_P(SearchCloseTest, ClearsTheQueryAndCollapses)
{
    openAndType("weekly");
    switch (GetParam().how) {
    case 0:
        QTest::keyClick(&item().field(), Qt::Key_Return);
        break;
    case 1:
        QTest::keyClick(&item().field(), Qt::Key_Escape);
        break;
    default:
        QTest::mouseClick(&item().clearButton(), Qt::LeftButton);
    }
    EXPECT_EQ(rig.state->search().query(), "");
    EXPECT_EQ(item().field().text(), "");
    EXPECT_FALSE(item().isOpen());
    EXPECT_TRUE(item().searchButton().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, SearchCloseTest,
    ::testing::Values(CloseCase { "Return", 0 }, CloseCase { "Escape", 1 }, CloseCase { "ClearButton", 2 }),
    [](const auto &row) { return std::string(row.param.name); });

// Losing the focus to the file tree does not close the field or drop its text. The second request
// therefore finds "wee" still there and selects it, so that new typing would replace it, while the
// query stays the same.
TEST_F(SearchToolbarItemTest, AFocusRequestOpensTheFieldAndSelectsWhatWasTyped)
{
    rig.state->note().requestSearchFocus();
    EXPECT_TRUE(item().isOpen());
    ASSERT_TRUE(mirvo::test::waitFor([&] { return item().field().hasFocus(); }));
    QTest::keyClicks(&item().field(), "wee");
    view->fileTree().setFocus();
    ASSERT_FALSE(item().field().hasFocus());
    rig.state->note().requestSearchFocus();
    EXPECT_TRUE(item().isOpen());
    ASSERT_TRUE(mirvo::test::waitFor([&] { return item().field().hasFocus(); }));
    EXPECT_EQ(item().field().selectedText(), "wee");
    EXPECT_EQ(rig.state->search().query(), "wee");
}

// The expected field lies one level deeper than the second candidate but comes earlier in the
// tree, so a search of direct children first would pick the wrong one. The other two fail on the
// placeholder or on being read-only.
TEST(SearchToolbarItemFind, TakesTheFirstEditableFieldWithTheSearchPlaceholder)
{
    mirvo::test::UiRig rig;
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *other = new QLineEdit(&root);
    other->setPlaceholderText("Filter");
    auto *readOnly = new QLineEdit(&root);
    readOnly->setPlaceholderText("Search vault");
    readOnly->setReadOnly(true);
    auto *nested = new QWidget(&root);
    auto *first = new QLineEdit(nested);
    first->setPlaceholderText("Search vault");
    auto *second = new QLineEdit(&root);
    second->setPlaceholderText("Search vault");
    // The casts give the list a single element type, without which the loop would not compile.
    for (QWidget *w : { static_cast<QWidget *>(other), static_cast<QWidget *>(readOnly), nested,
             static_cast<QWidget *>(second) })
        layout->addWidget(w);
    EXPECT_EQ(SearchToolbarItem::find(&root), first);
    EXPECT_EQ(SearchToolbarItem::find(other), nullptr);
}

} // namespace
