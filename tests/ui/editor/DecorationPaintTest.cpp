// The drawing behind the text over a long note whose first lines are hidden (the frontmatter) and
// that ends in a folded transcript: painting the top of the note, taken back from another tab,
// lays out what is shown, not the note down to a hidden block far below.
#include "EditorRig.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

QByteArray longNote()
{
    QByteArray text = "---\nemoji: x\n---\nTitle\n\n";
    for (int i = 0; i < 2000; ++i)
        text += "Line " + QByteArray::number(i) + " with a few words\n";
    text += "## Transkript\n";
    for (int i = 0; i < 1000; ++i)
        text += "Speaker 1: and then we talked about the plan\n";
    text += "Speaker 2: end <!-- /transkript -->\n";
    return text;
}

// What the pointer did over the editor before the note is taken back from its tab: the hand
// cursor and a click look for the clickable parts and fold zones on the screen only.
enum class Pointer { away, resting, clicking };

class DecorationPaint : public testing::TestWithParam<Pointer>
{
};

TEST_P(DecorationPaint, PaintingTheTopOfANoteLaysOutOnlyTheTop)
{
    EditorRig rig;
    const QString first = rig.folder.filePath(QStringLiteral("First.md"));
    const QString second = rig.folder.filePath(QStringLiteral("Second.md"));
    mirvo::test::writeFile(first, longNote());
    mirvo::test::writeFile(second, "# Second\n");
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    rig.note.open(first);
    rig.note.open(second);
    QWidget *viewport = rig.view.viewport();
    const QPoint spot(viewport->width() / 2, 40);
    if (GetParam() == Pointer::away)
        QTest::mouseMove(&rig.view, QPoint(-20, -20));
    else
        QTest::mouseMove(viewport, spot);
    // Taken back, the note is laid out anew in steps; the steps go on when the event loop runs,
    // which it does not here, so a block has lines only when a paint asked for it.
    rig.note.open(first);
    ASSERT_FALSE(rig.block(0).isVisible()) << "the frontmatter is hidden";
    rig.view.viewport()->repaint();
    if (GetParam() == Pointer::clicking)
        QTest::mouseClick(viewport, Qt::LeftButton, {}, spot);
    EXPECT_GT(rig.block(5).layout()->lineCount(), 0);
    EXPECT_EQ(rig.block(1500).layout()->lineCount(), 0) << "a line far below the shown part";
}

INSTANTIATE_TEST_SUITE_P(Pointer, DecorationPaint,
    testing::Values(Pointer::away, Pointer::resting, Pointer::clicking), [](const auto &row) {
        switch (row.param) {
        case Pointer::away:
            return std::string("Away");
        case Pointer::resting:
            return std::string("Resting");
        case Pointer::clicking:
            return std::string("Clicking");
        }
        return std::string();
    });

} // namespace
