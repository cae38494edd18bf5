// Aligning a 200-row table typed without padding inside the 5,000-line benchmark note: the
// "tablealign" command with its restyle and relayout, and the formatting of the table's text alone.
#include "BenchMain.h"
#include "BenchNote.h"
#include "core/markdown/TableFormat.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace mirvo;
using mirvo::bench::generatedNote;

namespace {

// Cell widths differ from row to row, so the columns need real padding: the last number is i * 7 %
// 50, which gives 0 for row 0, 49 for row 7 and 6 for row 8. Two rows in three carry an emoji,
// which takes two UTF-16 units.
QString unpaddedTable(int rows)
{
    QString t = QStringLiteral("| Step | Owner | State | Note |\n|---|---|:-:|--:|\n");
    for (int i = 0; i < rows; ++i)
        t += QStringLiteral("| Step %1 | Person %2 | %3 | a note of %4 characters |\n")
                 .arg(i)
                 .arg(i % 17)
                 .arg(i % 3 == 0 ? QStringLiteral("done") : QStringLiteral("open 🎉"))
                 .arg(i * 7 % 50);
    return t;
}

void alignTableInLongNote(benchmark::State &state)
{
    const QString note = generatedNote();
    // The start of a line, so no line of the note is split; with no newline past the middle,
    // indexOf gives -1 and this becomes 0.
    const qsizetype at = note.indexOf(u'\n', note.size() / 2) + 1;
    const QString text
        = note.left(at) + QStringLiteral("\n") + unpaddedTable(200) + QStringLiteral("\n") + note.mid(at);
    CheckboxTextView view;
    view.resize(1000, 800);
    view.loadNote(text);
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
    QTextCursor c(view.document());
    // One past the inserted blank line, which puts the caret on the table's header row.
    c.setPosition(int(at + 1));
    view.setTextCursor(c);
    for (auto _ : state) {
        view.applyBlockCommand(QStringLiteral("tablealign"));
        // Reading the size inside the timed part charges the layout it triggers to the command.
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        state.PauseTiming();
        // Without the undo, later rounds would align a table that is already padded.
        view.undo();
        view.setTextCursor(c);
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        state.ResumeTiming();
    }
}

// The input stays unpadded, as the result is dropped.
void formatTableText(benchmark::State &state)
{
    const QString table = unpaddedTable(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(TableFormat::format(table));
}

BENCHMARK(alignTableInLongNote)->Unit(benchmark::kMillisecond);
BENCHMARK(formatTableText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv);
}
