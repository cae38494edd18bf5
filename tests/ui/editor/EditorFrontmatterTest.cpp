// A note's frontmatter belongs to the note header: a click on the band above the first line never
// leaves the caret in the hidden block, and no command, key or typing rule changes the block's
// lines, whether it is hidden or shown. What counts is the note's file after the save.
#include "EditorRig.h"

#include "support/TestEnv.h"
#include "ui/shell/AppActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

const QByteArray kBlock = "---\nemoji: 🚀\nstatus: offen\n---\n";

// The editor in its own active window with the keyboard focus, and the window's actions.
struct FocusedNote
{
    EditorRig rig;
    AppActions actions;

    FocusedNote(const QByteArray &text, bool liveRender)
    {
        rig.options.liveRender = liveRender;
        rig.load(QString::fromUtf8(text));
        rig.view.show();
        QApplication::setActiveWindow(&rig.view);
        rig.view.setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&rig.view));
        QCoreApplication::processEvents();
    }
    // Where a text is painted, as the view lays it out.
    QRect painted(const QString &what) const
    {
        const qsizetype at = rig.view.normalizedText().indexOf(what);
        EXPECT_GE(at, 0) << what.toStdString();
        const auto rects = rig.view.hits().occupiedRects({ at, what.size() });
        EXPECT_FALSE(rects.isEmpty()) << what.toStdString();
        return rects.isEmpty() ? QRect() : rects.first().toRect();
    }
    void click(QPoint p) { QTest::mouseClick(rig.view.viewport(), Qt::LeftButton, Qt::NoModifier, p); }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(&rig.view, key, mods);
    }
    void menu(const char *command)
    {
        QAction *action = actions.formatAction(command);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    QByteArray saved()
    {
        EXPECT_TRUE(rig.note.flushSave());
        return mirvo::test::readFile(*rig.note.openedFile());
    }
};

struct GestureRow
{
    const char *name;
    std::function<void(FocusedNote &)> gesture;
    const char *body; // the body after the block, as saved
};

void PrintTo(const GestureRow &row, std::ostream *os)
{
    *os << row.name;
}

class HiddenFrontmatter : public ::testing::TestWithParam<GestureRow>
{
};

TEST_P(HiddenFrontmatter, TheBandAboveTheFirstLinePutsTheCaretBelowTheBlock)
{
    FocusedNote n(kBlock + "# Zweite Probe\n", true);
    const QRect heading = n.painted(QStringLiteral("Zweite"));
    ASSERT_GT(heading.top(), 8) << "the band above the first line";
    // The hidden lines have no height at the band's top: a click there is a click on them.
    n.click({ heading.left() + 4, 0 });
    EXPECT_EQ(n.rig.view.textCursor().position(), QString::fromUtf8(kBlock).size());
    GetParam().gesture(n);
    EXPECT_EQ(QString::fromUtf8(n.saved()), QString::fromUtf8(kBlock + GetParam().body));
}

const GestureRow hiddenRows[] = {
    { "HeadingTwoFromTheMenu", [](FocusedNote &n) { n.menu("h2"); }, "## Zweite Probe\n" },
    { "HeadingTwoByItsKeys", [](FocusedNote &n) { n.key(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier); },
        "## Zweite Probe\n" },
    { "TaskFromTheMenu", [](FocusedNote &n) { n.menu("task"); }, "- [ ] Zweite Probe\n" },
    { "BulletByItsKeys", [](FocusedNote &n) { n.key(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); },
        "- Zweite Probe\n" },
    { "NumberFromTheMenu", [](FocusedNote &n) { n.menu("number"); }, "1. Zweite Probe\n" },
    { "QuoteFromTheMenu", [](FocusedNote &n) { n.menu("quote"); }, "> Zweite Probe\n" },
    { "TabIndentsTheBody", [](FocusedNote &n) { n.key(Qt::Key_Tab); }, "\t# Zweite Probe\n" },
    { "BackspaceStopsAtTheBlock", [](FocusedNote &n) { n.key(Qt::Key_Backspace); }, "# Zweite Probe\n" },
    { "WordBackspaceStopsAtTheBlock", [](FocusedNote &n) { n.key(Qt::Key_Backspace, Qt::ControlModifier); },
        "# Zweite Probe\n" },
    { "UpThenTypingStaysInTheBody",
        [](FocusedNote &n) {
            n.key(Qt::Key_Up);
            QTest::keyClicks(&n.rig.view, "x");
        },
        "x# Zweite Probe\n" },
    { "HomeOfTheNoteThenATask",
        [](FocusedNote &n) {
            n.key(Qt::Key_Home, Qt::ControlModifier);
            n.menu("task");
        },
        "- [ ] Zweite Probe\n" },
    { "SelectAllThenAQuote",
        [](FocusedNote &n) {
            n.key(Qt::Key_A, Qt::ControlModifier);
            n.menu("quote");
        },
        "> Zweite Probe\n" },
};

INSTANTIATE_TEST_SUITE_P(Rows, HiddenFrontmatter, ::testing::ValuesIn(hiddenRows),
    [](const auto &row) { return std::string(row.param.name); });

// With live rendering off the block is shown and the caret may stand in it, to read and copy; a
// command, rule or key there still writes nothing into it.
class ShownFrontmatter : public ::testing::TestWithParam<GestureRow>
{
};

TEST_P(ShownFrontmatter, ACommandOrRuleInTheBlockLeavesItsLines)
{
    const QByteArray block = "---\ntags:\n  - eins\nstatus: offen\n---\n";
    FocusedNote n(block + "Zweite Probe\n", false);
    const QRect value = n.painted(QStringLiteral("eins"));
    n.click({ value.right() + 6, value.center().y() });
    ASSERT_EQ(n.rig.view.textCursor().position(), QString::fromUtf8(block).indexOf("eins") + 4);
    GetParam().gesture(n);
    EXPECT_EQ(QString::fromUtf8(n.saved()), QString::fromUtf8(GetParam().body));
}

const GestureRow shownRows[] = {
    { "HeadingTwoFromTheMenu", [](FocusedNote &n) { n.menu("h2"); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite Probe\n" },
    { "TaskByItsKeys", [](FocusedNote &n) { n.key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite Probe\n" },
    { "TabOnAListOfValues", [](FocusedNote &n) { n.key(Qt::Key_Tab); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite Probe\n" },
    { "ReturnOnAListOfValues",
        [](FocusedNote &n) {
            n.key(Qt::Key_Return);
            QTest::keyClicks(&n.rig.view, "x");
        },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite Probe\n" },
    { "SelectionIntoTheBodyTakesTheBodyLines",
        [](FocusedNote &n) {
            n.key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            n.menu("bullet");
        },
        "---\ntags:\n  - eins\nstatus: offen\n---\n- Zweite Probe\n" },
};

INSTANTIATE_TEST_SUITE_P(Rows, ShownFrontmatter, ::testing::ValuesIn(shownRows),
    [](const auto &row) { return std::string(row.param.name); });

// The shown block is read-only text: whatever way an edit comes in (keys, an input method, the
// clipboard, a drop), it lands below the block or not at all, and the status line says where the
// properties are changed.
struct EditRow
{
    const char *name;
    const char *at; // the caret goes to the start of this text, plus `offset`
    int offset;
    std::function<void(FocusedNote &)> gesture;
    const char *body; // the note as saved; none: as it was
};

void PrintTo(const EditRow &row, std::ostream *os)
{
    *os << row.name;
}

class ShownFrontmatterEdits : public ::testing::TestWithParam<EditRow>
{
};

const QByteArray kShown = "---\ntags:\n  - eins\nstatus: offen\n---\nZweite Probe\n";

// The clipboard as a paste reads it, given back as it was afterwards.
struct ClipboardText
{
    QString saved = QApplication::clipboard()->text();
    explicit ClipboardText(const QString &text) { QApplication::clipboard()->setText(text); }
    ~ClipboardText() { QApplication::clipboard()->setText(saved); }
};

void commit(FocusedNote &n, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(&n.rig.view, &e);
}

// A drag of text from elsewhere that enters the editor, moves over the text and is let go there.
void drop(FocusedNote &n, const QString &onto, const QString &text)
{
    const QRect target = n.painted(onto);
    const QPoint at(target.left() + 1, target.center().y());
    QMimeData data;
    data.setText(text);
    QWidget *viewport = n.rig.view.viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &over);
    QDropEvent e(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &e);
}

TEST_P(ShownFrontmatterEdits, LandBelowTheBlockOrNowhere)
{
    const EditRow &row = GetParam();
    FocusedNote n(kShown, false);
    const qsizetype at = QString::fromUtf8(kShown).indexOf(QString::fromUtf8(row.at));
    ASSERT_GE(at, 0);
    n.rig.caretAt(at + row.offset);
    row.gesture(n);
    const QByteArray expected = row.body ? QByteArray(row.body) : kShown;
    EXPECT_EQ(QString::fromUtf8(n.saved()), QString::fromUtf8(expected));
    const QString notice
        = QStringLiteral("The note's properties are changed in its header, not in the text.");
    if (!row.body)
        EXPECT_EQ(n.rig.status.text(), notice);
    else
        EXPECT_NE(n.rig.status.text(), notice);
}

const EditRow shownEditRows[] = {
    { "TypingInAValue", "eins", 4, [](FocusedNote &n) { QTest::keyClicks(&n.rig.view, "xy"); }, nullptr },
    { "TypingOnTheOpeningFence", "---", 0, [](FocusedNote &n) { QTest::keyClicks(&n.rig.view, "a"); },
        nullptr },
    { "ReturnInAKey", "status", 3, [](FocusedNote &n) { n.key(Qt::Key_Return); }, nullptr },
    { "BackspaceInAValue", "eins", 4, [](FocusedNote &n) { n.key(Qt::Key_Backspace); }, nullptr },
    { "WordBackspaceInAValue", "eins", 4,
        [](FocusedNote &n) { n.key(Qt::Key_Backspace, Qt::ControlModifier); }, nullptr },
    { "DeleteInAValue", "offen", 0, [](FocusedNote &n) { n.key(Qt::Key_Delete); }, nullptr },
    { "BackspaceAtTheBodyStartKeepsTheClosingFence", "Zweite", 0,
        [](FocusedNote &n) { n.key(Qt::Key_Backspace); }, nullptr },
    { "DeleteAtTheClosingFenceKeepsItsLine", "---\nZweite", 3, [](FocusedNote &n) { n.key(Qt::Key_Delete); },
        nullptr },
    { "PasteWithItsKeys", "eins", 4,
        [](FocusedNote &n) {
            ClipboardText clip(QStringLiteral("\n  - zwei"));
            n.key(Qt::Key_V, Qt::ControlModifier);
        },
        nullptr },
    { "CutWithItsKeysCopiesOnly", "eins", 4,
        [](FocusedNote &n) {
            ClipboardText clip { QString() };
            for (int i = 0; i < 4; ++i)
                n.key(Qt::Key_Left, Qt::ShiftModifier);
            n.key(Qt::Key_X, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text(), "eins");
        },
        nullptr },
    { "InputMethodCommit", "offen", 5, [](FocusedNote &n) { commit(n, QStringLiteral("é")); }, nullptr },
    { "SelectAllThenTyping", "eins", 0,
        [](FocusedNote &n) {
            n.key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&n.rig.view, "x");
        },
        nullptr },
    { "SelectionFromTheBodyIntoTheBlockThenDelete", "Zweite", 3,
        [](FocusedNote &n) {
            n.key(Qt::Key_Up, Qt::ShiftModifier);
            n.key(Qt::Key_Delete);
        },
        nullptr },
    { "DropOnAValue", "eins", 0,
        [](FocusedNote &n) { drop(n, QStringLiteral("eins"), QStringLiteral("neu")); }, nullptr },
    { "TypingBelowTheBlock", "Zweite", 0, [](FocusedNote &n) { QTest::keyClicks(&n.rig.view, "x"); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nxZweite Probe\n" },
    { "ReturnAtTheBodyStart", "Zweite", 0, [](FocusedNote &n) { n.key(Qt::Key_Return); },
        "---\ntags:\n  - eins\nstatus: offen\n---\n\nZweite Probe\n" },
    { "BackspaceInTheBody", "Zweite", 1, [](FocusedNote &n) { n.key(Qt::Key_Backspace); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nweite Probe\n" },
    { "PasteBelowTheBlock", "Probe", 0,
        [](FocusedNote &n) {
            ClipboardText clip(QStringLiteral("neue "));
            n.key(Qt::Key_V, Qt::ControlModifier);
        },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite neue Probe\n" },
    { "DropBelowTheBlock", "Probe", 0,
        [](FocusedNote &n) { drop(n, QStringLiteral("Probe"), QStringLiteral("neu")); },
        "---\ntags:\n  - eins\nstatus: offen\n---\nZweite neuProbe\n" },
};

INSTANTIATE_TEST_SUITE_P(Rows, ShownFrontmatterEdits, ::testing::ValuesIn(shownEditRows),
    [](const auto &row) { return std::string(row.param.name); });

// A note that is only its block, the closing fence its last line without a line break, as other
// programs write it: what a person types at the end starts the body instead of joining the fence.
class BlockWithoutBody : public ::testing::TestWithParam<bool>
{
};

TEST_P(BlockWithoutBody, TypingAtTheEndStartsTheFirstLineBelowTheBlock)
{
    const QByteArray block = "---\nemoji: 🚀\nstatus: offen\n---";
    FocusedNote n(block, GetParam());
    n.key(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&n.rig.view, "Erste Zeile");
    n.key(Qt::Key_Return);
    QTest::keyClicks(&n.rig.view, "zweite");
    EXPECT_EQ(QString::fromUtf8(n.saved()), QString::fromUtf8(block + "\nErste Zeile\nzweite"));
    // Undo takes back the line break given with the first letter, too.
    for (int step = 0; step < 20; ++step)
        n.rig.view.undo();
    EXPECT_EQ(QString::fromUtf8(n.saved()), QString::fromUtf8(block));
}

INSTANTIATE_TEST_SUITE_P(LiveRendering, BlockWithoutBody, ::testing::Values(true, false),
    [](const auto &row) { return std::string(row.param ? "On" : "Off"); });

} // namespace
