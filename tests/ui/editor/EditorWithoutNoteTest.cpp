// With no note open the editor takes no typing: nothing would keep it, and a save would write it
// nowhere.
#include "EditorRig.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

TEST(EditorWithoutNote, TypingChangesNothingUntilANoteOpensAndAfterItCloses)
{
    EditorRig rig;
    rig.view.show();
    QTest::keyClicks(&rig.view, "lost words");
    QTest::keyClick(&rig.view, Qt::Key_Return);
    EXPECT_TRUE(rig.view.normalizedText().isEmpty());
    EXPECT_FALSE(rig.note.pendingContent());
    EXPECT_FALSE(rig.note.isDirty());

    rig.load(QStringLiteral("kept"));
    rig.caretAt(4);
    QTest::keyClicks(&rig.view, "!");
    EXPECT_EQ(rig.note.pendingContent(), QStringLiteral("kept!"));
    ASSERT_TRUE(rig.note.flushSave());

    rig.note.closeAllTabs();
    EXPECT_TRUE(rig.view.normalizedText().isEmpty());
    QTest::keyClicks(&rig.view, "after");
    EXPECT_TRUE(rig.view.normalizedText().isEmpty());
    EXPECT_FALSE(rig.note.pendingContent());
}

} // namespace
