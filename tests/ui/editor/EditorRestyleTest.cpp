// What the view's own restyle after a caret move or an edit leaves on the blocks it did not
// restyle: a callout above a transcript keeps its box, and the lines beside the transcript keep
// their spacing and line height, exactly as loading the note laid them out.
#include "EditorRig.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

const char *const kCalloutAboveTranscript = "Intro line\n"
                                            "\n"
                                            "> [!NOTE] Heads up\n"
                                            "> Callout body one.\n"
                                            "> Callout body two.\n"
                                            "Plain line above.\n"
                                            "## Transkript\n"
                                            "Speaker 1: Hello.\n"
                                            "Speaker 2: Bye.\n"
                                            "\n"
                                            "\n"
                                            "After the transcript.\n"
                                            "More text.";

// What a block shows whatever line the caret is on: its box, its paragraph values and its place.
struct BlockLook
{
    QString callout;
    bool transcript = false;
    bool folded = false;
    bool visible = true;
    double top = 0;
    double bottom = 0;
    int lineHeightType = 0;
    double lineHeight = 0;
    QRectF rect;

    bool operator==(const BlockLook &) const = default;
};

void PrintTo(const BlockLook &l, std::ostream *os)
{
    *os << "{callout " << (l.callout.isEmpty() ? "none" : l.callout.toStdString()) << ", transcript "
        << l.transcript << ", folded " << l.folded << ", visible " << l.visible << ", margins " << l.top
        << "/" << l.bottom << ", line height " << l.lineHeightType << ":" << l.lineHeight << ", y "
        << l.rect.y() << ", h " << l.rect.height() << "}";
}

QList<BlockLook> looks(EditorRig &rig)
{
    QList<BlockLook> out;
    QAbstractTextDocumentLayout *layout = rig.doc().documentLayout();
    for (QTextBlock b = rig.doc().begin(); b.isValid(); b = b.next()) {
        BlockLook l;
        if (const BlockDecor *d = EditorRig::decor(b)) {
            l.callout = d->callout.isValid() ? d->callout.name(QColor::HexArgb) : QString();
            l.transcript = d->transcript;
            l.folded = d->folded;
        }
        l.visible = b.isVisible();
        const QTextBlockFormat f = b.blockFormat();
        l.top = f.topMargin();
        l.bottom = f.bottomMargin();
        l.lineHeightType = f.lineHeightType();
        l.lineHeight = f.lineHeight();
        l.rect = layout->blockBoundingRect(b);
        out.append(l);
    }
    return out;
}

// Every block against the look the note had when it was loaded.
void expectLooksKept(EditorRig &rig, const QList<BlockLook> &loaded, const std::string &after)
{
    const QList<BlockLook> now = looks(rig);
    ASSERT_EQ(now.size(), loaded.size()) << after;
    for (qsizetype i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i], loaded[i]) << "line " << i << " \"" << rig.block(int(i)).text().toStdString()
                                     << "\" after " << after;
}

struct KeyStep
{
    Qt::Key key;
    const char *text; // typed instead of the key when set
};

struct RestyleRow
{
    const char *name;
    int startLine;
    QList<KeyStep> steps;
    // Up and Down move by one line of the text, so a walk through the note enters the transcript,
    // and entering unfolds it: such a walk starts with the transcript unfolded.
    bool unfolded = false;
};

void PrintTo(const RestyleRow &row, std::ostream *os)
{
    *os << row.name;
}

class EditorPartialRestyle : public ::testing::TestWithParam<RestyleRow>
{
};

TEST_P(EditorPartialRestyle, BlocksOutsideTheRestyledLinesKeepTheirLook)
{
    const RestyleRow &row = GetParam();
    EditorRig rig;
    rig.load(QString::fromUtf8(kCalloutAboveTranscript));
    rig.view.show();
    if (row.unfolded)
        rig.view.setExpandedTranscripts({ 0 });
    rig.caretAt(rig.block(row.startLine).position());
    QCoreApplication::processEvents();
    const QList<BlockLook> loaded = looks(rig);
    ASSERT_TRUE(loaded[2].callout.size() > 0 && loaded[4].callout == loaded[2].callout)
        << "the callout has its box after loading";
    ASSERT_EQ(loaded[5].bottom, 16) << "the line above the transcript keeps the box's distance";
    ASSERT_EQ(loaded[5].lineHeight, 4);

    int n = 0;
    for (const KeyStep &step : row.steps) {
        if (step.text)
            QTest::keyClicks(&rig.view, QString::fromUtf8(step.text));
        else
            QTest::keyClick(&rig.view, step.key);
        expectLooksKept(rig, loaded, "step " + std::to_string(++n));
    }
    EXPECT_EQ(rig.view.normalizedText(), QString::fromUtf8(kCalloutAboveTranscript));
}

const QList<KeyStep> kDownAndBack { { Qt::Key_Down, nullptr }, { Qt::Key_Down, nullptr },
    { Qt::Key_Down, nullptr }, { Qt::Key_Down, nullptr }, { Qt::Key_Down, nullptr },
    { Qt::Key_Down, nullptr }, { Qt::Key_Down, nullptr }, { Qt::Key_Down, nullptr }, { Qt::Key_Up, nullptr },
    { Qt::Key_Up, nullptr }, { Qt::Key_Up, nullptr }, { Qt::Key_Up, nullptr }, { Qt::Key_Up, nullptr },
    { Qt::Key_Up, nullptr }, { Qt::Key_Up, nullptr }, { Qt::Key_Up, nullptr } };

INSTANTIATE_TEST_SUITE_P(Rows, EditorPartialRestyle,
    ::testing::Values(RestyleRow { "caretDownThroughTheNoteAndBack", 0, kDownAndBack, true },
        RestyleRow { "caretBetweenTheTwoLinesAboveTheCallout", 0,
            { { Qt::Key_Down, nullptr }, { Qt::Key_Up, nullptr }, { Qt::Key_Down, nullptr } } },
        RestyleRow { "typingAboveTheCallout", 0,
            { { Qt::Key_End, nullptr }, { Qt::Key_unknown, "x" }, { Qt::Key_Backspace, nullptr } } },
        RestyleRow { "typingBelowTheTranscript", 12,
            { { Qt::Key_End, nullptr }, { Qt::Key_unknown, "y" }, { Qt::Key_Backspace, nullptr } } }),
    [](const ::testing::TestParamInfo<RestyleRow> &r) { return std::string(r.param.name); });

} // namespace
