#include "EditorRig.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

// Where the pipes of a row are drawn, in document coordinates; with `after`, where the
// character after each pipe begins.
QList<double> pipeXs(QTextDocument &doc, const QTextBlock &b, int after = 0)
{
    doc.documentLayout()->blockBoundingRect(b); // lays the block out
    QList<double> xs;
    const QTextLayout *tl = b.layout();
    const QString text = b.text();
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'|')
            continue;
        const QTextLine line = tl->lineForTextPosition(i);
        xs.append(line.cursorToX(i + after) + tl->position().x());
    }
    return xs;
}

struct LayoutRow
{
    const char *name;
    const char *table;
};

void PrintTo(const LayoutRow &row, std::ostream *os)
{
    *os << row.name;
}

class TableLayout : public ::testing::TestWithParam<LayoutRow>
{
};

// A table typed without padding is drawn with its columns lined up: every row's pipes sit where
// the first row's are, so the grid drawn at the first row's pipes never cuts through a later
// row's text. The note's text stays as it was.
TEST_P(TableLayout, UnpaddedRowsAreLinedUpUnderTheGrid)
{
    EditorRig rig;
    const QString note
        = QStringLiteral("# Plan\n\n") + QString::fromUtf8(GetParam().table) + QStringLiteral("\nEnd\n");
    rig.load(note);
    rig.view.show();
    rig.caretAt(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.view.currentText(), note);
    const QList<double> first = pipeXs(rig.doc(), rig.block(2));
    ASSERT_GE(first.size(), 3);
    const QList<double> firstStarts = pipeXs(rig.doc(), rig.block(2), 1);
    for (int n = 3; rig.block(n).text().startsWith(u'|'); ++n) {
        const QList<double> xs = pipeXs(rig.doc(), rig.block(n));
        ASSERT_EQ(xs.size(), first.size()) << "row " << n;
        for (int k = 0; k < xs.size(); ++k)
            EXPECT_NEAR(xs[k], first[k], 0.5) << "row " << n << ", pipe " << k;
        // The room goes after a cell's text: every cell still begins right after its pipe (a
        // cell without a character, "||", can only take it after the pipe).
        const QList<double> starts = pipeXs(rig.doc(), rig.block(n), 1);
        const bool emptyCell = rig.block(n).text().contains(QStringLiteral("||"))
            || rig.block(2).text().contains(QStringLiteral("||"));
        for (int k = 0; k + 1 < xs.size() && !emptyCell; ++k)
            EXPECT_NEAR(starts[k] - xs[k], firstStarts[k] - first[k], 0.5) << "row " << n << ", cell " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableLayout,
    ::testing::Values(
        LayoutRow { "typical", "| Step | State |\n|---|---|\n| Migration | done |\n| QA | in review |\n" },
        LayoutRow { "firstRowWidest", "| A long header | B |\n|-|-|\n| x | y |\n" },
        LayoutRow { "emptyCells", "| a || c |\n|-|-|-|\n| | bbbbbb | |\n" },
        LayoutRow { "accentsAndEmoji", "| Name | Mood |\n|---|---|\n| Zoë | 🎉🎉 |\n| Ünïcödé | ok |\n" }),
    [](const ::testing::TestParamInfo<LayoutRow> &row) { return std::string(row.param.name); });

} // namespace
