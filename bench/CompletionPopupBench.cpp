// The completion list over a vault of 10,000 notes in the 5,000-line benchmark note: the second
// "[" typed until the list shows its first row, and one more character that filters all names and
// matches few. Both include the keystroke's own edit and restyle.
#include "BenchMain.h"
#include "BenchNote.h"
#include "ui/editor/input/CompletionPopup.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace mirvo;
using mirvo::bench::generatedNote;

namespace {

QList<NoteMeta> vaultNotes(int count)
{
    QList<NoteMeta> notes;
    notes.reserve(count);
    const QStringList words { "Meeting", "Projekt", "Übersicht", "Journal", "Idee", "Réunion", "Plan" };
    for (int i = 0; i < count; ++i) {
        NoteMeta n;
        n.name = words[i % words.size()] + QStringLiteral(" %1").arg(i, 5, 10, QLatin1Char('0'));
        n.url = QStringLiteral("/vault/Folder %1/").arg(i % 40) + n.name + QStringLiteral(".md");
        notes.append(n);
    }
    std::sort(
        notes.begin(), notes.end(), [](const NoteMeta &a, const NoteMeta &b) { return a.name < b.name; });
    return notes;
}

void typeKey(QWidget &view, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&view, &press);
}

// The editor shown over the long note, the caret at the end of a middle line, with the notes.
struct Rig
{
    QList<NoteMeta> notes = vaultNotes(10000);
    CheckboxTextView view;
    qsizetype caret = 0;

    Rig()
    {
        EditorCompletion::Sources sources;
        sources.notes = [this] { return &notes; };
        view.completion().setSources(std::move(sources));
        view.resize(1000, 800);
        view.loadNote(generatedNote());
        view.show();
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        QTextCursor c(view.document()->findBlock(view.document()->characterCount() / 2));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral(" "));
        view.setTextCursor(c);
        caret = c.position();
        QCoreApplication::processEvents();
    }
    // Takes back what an iteration typed.
    void reset()
    {
        view.completion().close();
        QTextCursor c = view.textCursor();
        c.setPosition(int(caret), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        view.setTextCursor(c);
    }
};

void openNoteList(benchmark::State &state)
{
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        typeKey(rig.view, QStringLiteral("["));
        state.ResumeTiming();
        // The second bracket opens the list: the keystroke, the rows and the first row on screen
        // (the list painted once).
        typeKey(rig.view, QStringLiteral("["));
        rig.view.completion().popup().panel()->repaint();
        state.PauseTiming();
        if (rig.view.completion().popup().items().size() != 30)
            state.SkipWithError("the list did not open with 30 rows");
        rig.reset();
        state.ResumeTiming();
    }
}

void filterAllNames(benchmark::State &state)
{
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        typeKey(rig.view, QStringLiteral("["));
        typeKey(rig.view, QStringLiteral("["));
        typeKey(rig.view, QStringLiteral("0"));
        typeKey(rig.view, QStringLiteral("0"));
        typeKey(rig.view, QStringLiteral("0"));
        state.ResumeTiming();
        // "0000" matches only a few names: every name is looked at.
        typeKey(rig.view, QStringLiteral("0"));
        rig.view.completion().popup().panel()->repaint();
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(openNoteList)->Unit(benchmark::kMillisecond);
BENCHMARK(filterAllNames)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv);
}
