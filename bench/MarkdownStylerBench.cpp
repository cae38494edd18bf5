// The styling pass over a long note: the whole text (load) and one paragraph after a keystroke.
#include "BenchNote.h"
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/RestyleRange.h"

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

// Restyles the paragraph holding the first occurrence of `needle` behind `from` (a fraction of
// the note), as the text view does after each keystroke there.
void afterKeystroke(benchmark::State &state, const QString &needle, double from)
{
    StyledText text(generatedNote());
    const StyleEnvironment env;
    const QString &s = text.string();
    const qsizetype pos = s.indexOf(needle, qsizetype(double(s.size()) * from));
    MarkdownStyler::applyStyling(text, text.lineRange(pos), std::nullopt, QSet<int> {}, env);
    for (auto _ : state) {
        const TextRange paragraph = text.lineRange(pos);
        const TextRange range = RestyleRange::around(paragraph, s);
        MarkdownStyler::applyStyling(text, paragraph, range, QSet<int> {}, env);
        benchmark::DoNotOptimize(text.hidden.isEmpty());
    }
}

void oneParagraphAfterKeystroke(benchmark::State &state)
{
    afterKeystroke(state, QStringLiteral("- [ ] Task 4"), 1.0 / 3);
}

void oneTableRowAfterKeystroke(benchmark::State &state)
{
    afterKeystroke(state, QStringLiteral("| a | 1 |"), 0.5);
}

void oneTranscriptLineAfterKeystroke(benchmark::State &state)
{
    afterKeystroke(state, QStringLiteral("Speaker 1:"), 0.9);
}

BENCHMARK(fullNote)->Unit(benchmark::kMillisecond);
BENCHMARK(oneParagraphAfterKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneTableRowAfterKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneTranscriptLineAfterKeystroke)->Unit(benchmark::kMicrosecond);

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
