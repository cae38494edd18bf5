// The PDF export of the long benchmark note: the off-screen styling, the layout and the painting
// of every page into a PDF, with the page count beside the time. `--write-pdf FILE` writes the PDF
// once (for looking at it) instead of measuring.
#include "BenchNote.h"
#include "ui/export/NotePdf.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace mirvo;
using mirvo::bench::generatedNote;

namespace {

int pageCount(const QByteArray &pdf)
{
    // Every page object says "/Type /Page"; the page tree "/Type /Pages".
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

void exportLongNote(benchmark::State &state)
{
    const QString note = generatedNote();
    int pages = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto pdf = NotePdf::renderPDF(note);
        if (!pdf) {
            state.SkipWithError("no PDF");
            return;
        }
        pages = pageCount(*pdf);
        bytes = pdf->size();
    }
    state.counters["lines"] = double(note.count(u'\n') + 1);
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(exportLongNote)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-pdf") == 0) {
        const auto pdf = NotePdf::renderPDF(generatedNote());
        QFile out(QString::fromLocal8Bit(argv[2]));
        return pdf && out.open(QIODevice::WriteOnly) && out.write(*pdf) == pdf->size() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
