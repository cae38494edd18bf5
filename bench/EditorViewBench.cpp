// The editor widget over a long note: opening it (load, the styling of its first lines and the
// first layout; and with the rest of the styling, which the window does after the first paint,
// slice by slice), one keystroke
// in a middle paragraph and in the closing transcript (the edit, its restyle and relayout), a
// keystroke that a typing rule rewrites (the "]" that turns "-[" into a task: key, rewrite,
// restyles and relayout) and the caret crossing lines with hidden markup (the restyle of the two
// caret lines).
#include "BenchMain.h"
#include "BenchNote.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace mirvo;
using mirvo::bench::generatedNote;

namespace {

// Lays the whole document out, as the first paint would.
void layOut(CheckboxTextView &view)
{
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
}

// Holds one loaded editor between iterations.
struct Loaded
{
    CheckboxTextView view;
    explicit Loaded(const QString &text)
    {
        view.resize(1000, 800);
        view.loadNote(text);
        view.finishStyling();
        layOut(view);
    }
};

void openLongNote(benchmark::State &state, bool whole)
{
    const QString note = generatedNote();
    CheckboxTextView view;
    view.resize(1000, 800);
    for (auto _ : state) {
        view.loadNote(note);
        if (whole)
            view.finishStyling();
        layOut(view);
    }
    state.counters["lines"] = double(view.document()->blockCount());
}

// Types a character at the end of the line at `from` (a fraction of the note) and takes it back.
void keystrokeAt(benchmark::State &state, double from)
{
    Loaded loaded(generatedNote());
    CheckboxTextView &view = loaded.view;
    const QTextBlock block = view.document()->findBlock(int(view.document()->characterCount() * from));
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(c);
    bool insert = true;
    for (auto _ : state) {
        QTextCursor at = view.textCursor();
        if (insert)
            at.insertText(QStringLiteral("x"));
        else
            at.deletePreviousChar();
        insert = !insert;
        layOut(view);
    }
}

void keystrokeTriggeringATypingRule(benchmark::State &state)
{
    Loaded loaded(generatedNote());
    CheckboxTextView &view = loaded.view;
    // A fresh line in the middle of the note.
    QTextCursor c(view.document()->findBlock(view.document()->characterCount() / 2));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral("\n"));
    const int start = c.position();
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor at(view.document());
        at.setPosition(start);
        at.insertText(QStringLiteral("-["));
        view.setTextCursor(at);
        layOut(view);
        state.ResumeTiming();
        QKeyEvent bracket(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]"));
        QCoreApplication::sendEvent(&view, &bracket);
        layOut(view);
        state.PauseTiming();
        if (view.textCursor().block().text() != QStringLiteral("- [ ] ")) {
            state.SkipWithError("the rule did not rewrite the line");
            break;
        }
        at.setPosition(start);
        at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        at.removeSelectedText();
        layOut(view);
        state.ResumeTiming();
    }
}

void keystrokeInMiddleParagraph(benchmark::State &state)
{
    keystrokeAt(state, 1.0 / 3);
}

// The note ends in a transcript of 1,000 lines.
void keystrokeInTranscript(benchmark::State &state)
{
    keystrokeAt(state, 0.9);
}

void caretAcrossHiddenMarkup(benchmark::State &state)
{
    Loaded loaded(generatedNote());
    CheckboxTextView &view = loaded.view;
    // Two neighbouring task lines in the middle, both with hidden markup and chips.
    const int start = int(
        view.normalizedText().indexOf(QStringLiteral("Task 4 >"), view.document()->characterCount() / 3));
    if (start < 0) {
        state.SkipWithError("no task line in the note");
        return;
    }
    const QTextBlock first = view.document()->findBlock(start);
    const QTextBlock second = first.next();
    bool down = true;
    for (auto _ : state) {
        QTextCursor c(down ? second : first);
        view.setTextCursor(c);
        down = !down;
        layOut(view);
    }
}

BENCHMARK_CAPTURE(openLongNote, firstLines, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openLongNote, whole, true)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeInMiddleParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(keystrokeTriggeringATypingRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(keystrokeInTranscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(caretAcrossHiddenMarkup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv);
}
