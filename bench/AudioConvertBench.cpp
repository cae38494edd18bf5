// Converting a 60-minute AAC recording (48 kHz mono, as the recorder writes it) into the 16 kHz mono
// 16-bit WAV file the speech helper reads: decoding, resampling and writing, in-process.
#include "platform/media/AudioDecoder.h"
#include "support/AacTone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace mirvo;

namespace {

// Written once per process: encoding an hour of AAC takes longer than converting it.
const QString &hourOfAac()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Besprechung.m4a"));
        if (!test::writeAacTone(file, 60 * 60, 48000, 440)) {
            std::fprintf(stderr, "could not write the AAC input\n");
            std::exit(1);
        }
        return file;
    }();
    return path;
}

void convertHourToWav(benchmark::State &state)
{
    const QString input = hourOfAac();
    const QString output = QDir::temp().filePath(QStringLiteral("mirvo-bench-convert.wav"));
    for (auto _ : state) {
        if (const auto error = AudioDecoder::convertToWav(input, output)) {
            state.SkipWithError(error->detail.toUtf8().constData());
            break;
        }
    }
    state.counters["input_MB"] = double(QFile(input).size()) / 1e6;
    state.counters["wav_MB"] = double(QFile(output).size()) / 1e6;
    QFile::remove(output);
}
BENCHMARK(convertHourToWav)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
