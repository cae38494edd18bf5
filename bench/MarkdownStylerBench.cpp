// The styling pass over a long note: the whole text (load) and one paragraph after a keystroke.
#include "ui/editor/MarkdownStyler.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

// About 5,000 lines: headings, prose with inline markup, tasks with chips, tables, callouts,
// code, and a long transcript section at the end.
QString generatedNote()
{
    QString s = QStringLiteral("---\nemoji: 📝\naufgaben: ja\n---\nProject journal\n\n");
    int line = 6;
    for (int block = 0; line < 4000; ++block) {
        s += QStringLiteral("## Section %1\n").arg(block);
        s += QStringLiteral("Some **bold** and *italic* text with `code`, a [[Note %1|alias]] and "
                            "[a link](https://example.org/%1).\n")
                 .arg(block);
        for (int t = 0; t < 8; ++t)
            s += QStringLiteral("- [%1] Task %2 >2026-12-%3 09:00-10:30 !hoch\n")
                     .arg(t % 3 == 0 ? u'x' : u' ')
                     .arg(t)
                     .arg(10 + t % 15);
        s += QStringLiteral("| Name | Value |\n|---|---|\n| a | 1 |\n| b | 2 |\n");
        s += QStringLiteral("> [!tip] Hint\n> keep going\n");
        s += QStringLiteral("```\ncode line\n```\n");
        s += QStringLiteral("<span style=\"color:#FF3B30\">red</span> ==marked== ~~gone~~\n\n");
        line += 22;
    }
    s += QStringLiteral("## Transkript\n");
    for (; line < 5000; ++line)
        s += QStringLiteral("Speaker %1: and then we talked about the plan for the week\n").arg(line % 3);
    s += QStringLiteral("Speaker 1: end <!-- /transkript -->\n");
    return s;
}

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
        const TextRange range = MarkdownStyler::multilineStyleRange(paragraph, s);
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
