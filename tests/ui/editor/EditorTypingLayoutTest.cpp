// Typing gives the edited lines their looks before the document lays the edit out, lays out again
// only the lines whose looks changed, and repaints only around the restyled lines. What the
// person sees must not depend on that: after each case's keys every line is laid out as loading
// the resulting note lays it out, and the window's picture is the one a full repaint draws.
#include "EditorRig.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

struct TypingRow
{
    const char *name;
    const char *note;
    int line;
    int column; // where on the line the caret goes; -1: its end
    const char *typed;
};

void PrintTo(const TypingRow &row, std::ostream *os)
{
    *os << row.name;
}

// Long enough that the lines below an edit fill more than the window.
QString withTail(const char *note)
{
    QString text = QString::fromUtf8(note);
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("\nLine %1 with **bold** and a [[Link %1]] below the edit.").arg(i);
    return text;
}

// A line as it is laid out: its looks, whether it shows, its place and its lines' widths.
struct LaidOut
{
    QList<QTextLayout::FormatRange> formats;
    bool visible = true;
    QRectF rect;
    QList<double> widths;

    bool operator==(const LaidOut &) const = default;
};

void PrintTo(const LaidOut &l, std::ostream *os)
{
    *os << "{" << l.formats.size() << " formats, visible " << l.visible << ", y " << l.rect.y() << ", h "
        << l.rect.height() << ", lines";
    for (double w : l.widths)
        *os << " " << w;
    *os << "}";
}

QList<LaidOut> laidOut(EditorRig &rig)
{
    QList<LaidOut> out;
    QAbstractTextDocumentLayout *layout = rig.doc().documentLayout();
    for (QTextBlock b = rig.doc().begin(); b.isValid(); b = b.next()) {
        LaidOut l;
        l.formats = b.layout()->formats();
        l.visible = b.isVisible();
        l.rect = layout->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            l.widths.append(b.layout()->lineAt(i).naturalTextWidth());
        out.append(l);
    }
    return out;
}

void placeCaret(EditorRig &rig, const TypingRow &row)
{
    const QTextBlock line = rig.block(row.line);
    rig.caretAt(line.position() + (row.column < 0 ? line.length() - 1 : row.column));
    QCoreApplication::processEvents();
}

void type(EditorRig &rig, const TypingRow &row)
{
    placeCaret(rig, row);
    QTest::keyClicks(&rig.view, QString::fromUtf8(row.typed));
    // The repaints the keys asked for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class EditorTyping : public ::testing::TestWithParam<TypingRow>
{
};

TEST_P(EditorTyping, EveryLineIsLaidOutAsLoadingTheTypedNoteLaysItOut)
{
    const TypingRow &row = GetParam();
    EditorRig typed;
    typed.load(withTail(row.note));
    typed.view.show();
    type(typed, row);
    const QString text = typed.view.normalizedText();
    ASSERT_TRUE(text.contains(QString::fromUtf8(row.typed))) << "the keys arrived as typed";

    EditorRig loaded;
    loaded.load(text);
    loaded.view.show();
    placeCaret(loaded, row);

    const QList<LaidOut> want = laidOut(loaded);
    const QList<LaidOut> got = laidOut(typed);
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "line " << i << " \"" << typed.block(int(i)).text().toStdString()
                                   << "\"";
}

TEST_P(EditorTyping, TheWindowShowsWhatAFullRepaintDraws)
{
    const TypingRow &row = GetParam();
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    hints->setCursorFlashTime(0); // the caret stays drawn, so both pictures hold it
    EditorRig rig;
    rig.load(withTail(row.note));
    rig.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.view));
    type(rig, row);
    QScreen *screen = rig.view.screen();
    const QImage painted = screen->grabWindow(rig.view.winId()).toImage();
    rig.view.viewport()->repaint();
    const QImage full = screen->grabWindow(rig.view.winId()).toImage();
    hints->setCursorFlashTime(flash);
    ASSERT_FALSE(full.isNull());
    EXPECT_TRUE(painted == full) << "the picture after the keys differs from a full repaint";
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorTyping,
    ::testing::Values(TypingRow { "wordsIntoProse", "Title\nSome plain text", 1, -1, " and more words" },
        TypingRow { "closingItalic", "Title\nSome *slanted words", 1, -1, "*" },
        TypingRow { "closingCodeSpan", "Title\nRun `make all", 1, -1, "`" },
        TypingRow { "wideningATableColumn", "Title\n| Name | Value |\n|---|---|\n| a | 1 |\n| b | 2 |", 3, 3,
            "bcdefghijk" },
        TypingRow { "wrappingOntoANewLine", "Title\nShort line", 1, -1,
            " that goes on and on and on and on and on and on and on and on and on and on and on and on "
            "and on and on and on until it wraps" }),
    [](const ::testing::TestParamInfo<TypingRow> &r) { return std::string(r.param.name); });

} // namespace
