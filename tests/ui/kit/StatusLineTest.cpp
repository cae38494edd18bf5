/*
 * Runs one shared StatusModel through empty, short and overlong text and checks that a StatusLine
 * hides, shows and shortens itself to match, once with and once without a divider.
 */
#include "ui/kit/StatusLine.h"
#include "core/appstate/StatusModel.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(StatusLine, EmptyTakesNoRoomAndTextStaysOnOneLine)
{
    StatusModel status;
    for (const bool divider : { true, false }) {
        QWidget window;
        auto &line = *new StatusLine(status, divider, &window);
        line.resize(200, 20);
        window.show();
        EXPECT_TRUE(line.isHidden());
        EXPECT_FALSE(line.hasDivider());
        status.setText("Saved: Plan.md");
        EXPECT_FALSE(line.isHidden());
        EXPECT_EQ(line.shownText(), "Saved: Plan.md");
        EXPECT_EQ(line.hasDivider(), divider);
        status.setText(QString(400, u'x') + "\nsecond line");
        auto *label = line.findChild<QLabel *>("statusText");
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->text().contains(u'\n'));
        EXPECT_LT(label->text().size(), 400);
        // The model outlives the round, so clearing it here also lets the next round's line start
        // hidden.
        status.setText("");
        EXPECT_TRUE(line.isHidden());
    }
}

} // namespace
