/*
 * Checks how the editor centres its text column and how a shared editor stays tied to the
 * application state. Table rows feed the margin arithmetic alone; the view tests drive an
 * EditorRig and read back the margin, the wrap width and the restyle count. The host test builds a
 * real AppState and passes text, typing and a configuration change between it and the editor the
 * host hands out. Where layout or restyling comes later, the event loop runs before the result is
 * read.
 */
#include "EditorRig.h"

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/work/QtScheduler.h"
#include "ui/editor/view/EditorGeometry.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/shell/EditorPortsOf.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

struct MarginRow
{
    const char *name;
    double width;
    // When false, the configured width does not count: the last row passes 600 and still gets the
    // default column's 100.
    bool hasState;
    // Unset means the default column of 800: (1000 - 800) / 2 = 100. Zero and negative values mean
    // full width, which leaves a margin of 40.
    std::optional<qint64> maxWidth;
    double margin;
};

class EditorMargin : public ::testing::TestWithParam<MarginRow>
{
};

TEST_P(EditorMargin, CentresTheColumn)
{
    const MarginRow row = GetParam();
    EXPECT_DOUBLE_EQ(EditorGeometry::margin(row.width, row.hasState, row.maxWidth), row.margin);
}

// At 700 the default column does not fit: (700 - 800) / 2 is negative, so the margin stays at its
// floor of 40.
INSTANTIATE_TEST_SUITE_P(Rows, EditorMargin,
    ::testing::Values(MarginRow { "defaultColumn", 1000, true, std::nullopt, 100 },
        MarginRow { "narrowWindow", 700, true, std::nullopt, 40 },
        MarginRow { "configuredColumn", 1000, true, 600, 200 },
        MarginRow { "zeroIsFullWidth", 1000, true, 0, 40 },
        MarginRow { "negativeIsFullWidth", 3000, true, -5, 40 },
        MarginRow { "withoutStateTheDefault", 1000, false, 600, 100 }),
    [](const ::testing::TestParamInfo<MarginRow> &row) { return std::string(row.param.name); });

TEST(EditorGeometryView, MarginIsWrittenOnlyWhenItMovesMoreThanHalfAPoint)
{
    EditorRig rig;
    rig.view.applyLineWidth(1000);
    EXPECT_DOUBLE_EQ(rig.view.columnMargin(), 100);
    // 1000.6 works out to 100.3, only 0.3 from the margin in place, so nothing is written; 1002
    // works out to 101, a full point away.
    rig.view.applyLineWidth(1000.6);
    EXPECT_DOUBLE_EQ(rig.view.columnMargin(), 100);
    rig.view.applyLineWidth(1002);
    EXPECT_DOUBLE_EQ(rig.view.columnMargin(), 101);
    rig.options.editorMaxWidth = 600;
    rig.view.updateFromState();
    EXPECT_DOUBLE_EQ(rig.view.columnMargin(), (rig.view.width() - 600) / 2.0);
}

TEST(EditorGeometryView, IsNeverNarrowerThan120)
{
    EditorRig rig;
    rig.view.resize(80, 300);
    EXPECT_EQ(rig.view.width(), 120);
}

TEST(EditorGeometryView, ABurstOfResizesIsOneLiveResize)
{
    EditorRig rig;
    rig.load("A line long enough to wrap somewhere when the window gets narrow enough for it to do so.\n");
    rig.view.resize(1000, 400);
    rig.view.show();
    QCoreApplication::processEvents();
    // Ends any resize the showing left open, so that wrapWidth is taken from a settled layout.
    rig.view.endLiveResize();
    auto lineWidth = [&] { return rig.block(0).layout()->lineAt(0).width(); };
    const double wrapWidth = lineWidth();

    rig.view.resize(1100, 400);
    rig.view.resize(1200, 400);
    EXPECT_TRUE(rig.view.inLiveResize());
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(lineWidth(), wrapWidth) << "the text does not re-wrap while dragging";

    rig.view.endLiveResize();
    EXPECT_FALSE(rig.view.inLiveResize());
    EXPECT_DOUBLE_EQ(rig.view.columnMargin(), 200) << "centred again for the new width";
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(lineWidth(), 1200 - 2 * 200);
}

TEST(EditorGeometryView, FirstShowRestylesOnceMore)
{
    EditorRig rig;
    rig.load("# Title\n");
    // Read after the load, so that the load's own styling is not counted.
    const int before = rig.view.restyleCount();
    rig.view.show();
    // The restyle follows the window's first picture.
    const QDeadlineTimer deadline(10000);
    while (rig.view.restyleCount() == before && !deadline.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_EQ(rig.view.restyleCount(), before + 1);
    // Showing a second time must not restyle again; only the first show does.
    rig.view.hide();
    rig.view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.view.restyleCount(), before + 1);
}

// ---- the host ----------------------------------------------------------------------------------

class NoCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return false; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

TEST(EditorHostTest, HandsBackTheSameEditorAndFollowsTheState)
{
    // Declared before the state and so destroyed after it.
    NoCalendar calendar;
    AppState::Options options;
    options.scheduler = std::make_shared<QtScheduler>();
    options.watchVault = false;
    AppState state(Config {}, calendar, options);

    CheckboxTextView *view = EditorHost::shared().view(editorPortsOf(state));
    ASSERT_TRUE(view);
    EXPECT_EQ(state.activeEditor().get(), view);
    state.note().loadIntoEditor("from the state\n");
    EXPECT_EQ(view->currentText(), "from the state\n");
    view->textCursor().insertText("typed ");
    EXPECT_EQ(state.note().pendingContent(), "typed from the state\n");

    {
        QWidget pane;
        view->setParent(&pane);
        // A QWidget deletes its children, so the editor has to leave the pane before the scope
        // ends.
        view->setParent(nullptr); // the pane is rebuilt; the editor survives
    }
    EXPECT_EQ(EditorHost::shared().view(editorPortsOf(state)), view);
    EXPECT_EQ(view->currentText(), "typed from the state\n");
    // The undo history shows that the editor was kept, not rebuilt with the same text.
    EXPECT_TRUE(view->canUndo());

    view->resize(1000, 400);
    Config c = state.config();
    c.editorMaxWidth = 500;
    state.setConfig(c);
    EXPECT_DOUBLE_EQ(view->columnMargin(), 250);
    // Deleted by hand while the state and the calendar behind it still exist.
    delete view;
}

} // namespace
