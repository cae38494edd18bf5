// The styling pass over a long note: the whole text (load), and keystrokes that change the text
// (a character, a new line, a deleted line) in prose and in the transcript, each restyling what
// it touched as the text view does.
#include "BenchNote.h"
#include "core/markdown/RestyleRange.h"
#include "core/markdown/TranscriptSections.h"
#include "ui/editor/MarkdownStyler.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace mirvo;
using mirvo::bench::generatedNote;

namespace {

void fullNote(benchmark::State &state)
{
    StyledText text(generatedNote());
    const StyleEnvironment env;
    const TextRange caret = text.lineRange(qsizetype(200));
    for (auto _ : state) {
        MarkdownStyler::applyStyling(text, caret, std::nullopt, QSet<int> {}, env);
        benchmark::DoNotOptimize(text.hidden.isEmpty());
    }
    state.counters["lines"] = double(text.string().count(u'\n'));
}

// One keystroke as the text view handles it: the edit, then a fresh StyledText of the new text
// with the edited lines (grown to their construct) restyled and the transcript sections read.
void keystroke(
    QString &s, qsizetype at, qsizetype removed, const QString &inserted, const StyleEnvironment &env)
{
    s.replace(at, removed, inserted);
    StyledText text(s);
    const TextRange paragraph = text.lineRange(TextRange { at, inserted.size() });
    const TextRange range = RestyleRange::around(paragraph, s);
    MarkdownStyler::applyStyling(text, paragraph, range, QSet<int> {}, env);
    benchmark::DoNotOptimize(TranscriptSections::cached(s).size());
}

enum class Edit { typeCharacter, newLine, deleteLine };

// Each iteration makes an edit just behind the first `needle` past `from` (a fraction of the
// note) and then takes it back: two keystrokes, so the note stays the same from run to run. The
// 5,000-line note ends in a transcript of 1,000 lines.
void afterKeystroke(benchmark::State &state, const QString &needle, double from, Edit edit)
{
    QString s = generatedNote();
    const StyleEnvironment env;
    const qsizetype found = s.indexOf(needle, qsizetype(double(s.size()) * from));
    if (found < 0) {
        state.SkipWithError("the needle is not in the note");
        return;
    }
    const qsizetype lineStart = s.lastIndexOf(u'\n', found) + 1;
    const qsizetype lineEnd = s.indexOf(u'\n', found) + 1;
    const QString line = s.mid(lineStart, lineEnd - lineStart);
    {
        StyledText text(s);
        MarkdownStyler::applyStyling(text, text.lineRange(found), std::nullopt, QSet<int> {}, env);
        TranscriptSections::cached(s);
    }
    for (auto _ : state) {
        switch (edit) {
        case Edit::typeCharacter:
            keystroke(s, found + needle.size(), 0, QStringLiteral("x"), env);
            keystroke(s, found + needle.size(), 1, QString(), env);
            break;
        case Edit::newLine:
            keystroke(s, lineEnd - 1, 0, QStringLiteral("\n"), env);
            keystroke(s, lineEnd - 1, 1, QString(), env);
            break;
        case Edit::deleteLine:
            keystroke(s, lineStart, line.size(), QString(), env);
            keystroke(s, lineStart, 0, line, env);
            break;
        }
    }
    state.counters["perKeystroke"]
        = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const QString proseNeedle = QStringLiteral("- [ ] Task 4");
const QString transcriptNeedle = QStringLiteral("Speaker 1:");

void typeInProse(benchmark::State &state)
{
    afterKeystroke(state, proseNeedle, 1.0 / 3, Edit::typeCharacter);
}

void newLineInProse(benchmark::State &state)
{
    afterKeystroke(state, proseNeedle, 1.0 / 3, Edit::newLine);
}

void deleteLineInProse(benchmark::State &state)
{
    afterKeystroke(state, proseNeedle, 1.0 / 3, Edit::deleteLine);
}

void typeInTableRow(benchmark::State &state)
{
    afterKeystroke(state, QStringLiteral("| a | 1 |"), 0.5, Edit::typeCharacter);
}

void typeInTranscript(benchmark::State &state)
{
    afterKeystroke(state, transcriptNeedle, 0.9, Edit::typeCharacter);
}

void newLineInTranscript(benchmark::State &state)
{
    afterKeystroke(state, transcriptNeedle, 0.9, Edit::newLine);
}

void deleteLineInTranscript(benchmark::State &state)
{
    afterKeystroke(state, transcriptNeedle, 0.9, Edit::deleteLine);
}

BENCHMARK(fullNote)->Unit(benchmark::kMillisecond);
BENCHMARK(typeInProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(newLineInProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(deleteLineInProse)->Unit(benchmark::kMicrosecond);
BENCHMARK(typeInTableRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(typeInTranscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(newLineInTranscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(deleteLineInTranscript)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
