/*
 * Writes a sine tone of the given length and frequency to an audio file through AacFileWriter,
 * block by block, and reports failure as false.
 */
#include "support/AacTone.h"

#include "platform/media/AacFileWriter.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <numbers>
#include <vector>

namespace mirvo::test {

bool writeAacTone(const QString &path, double seconds, int sampleRate, double frequency)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    const auto writer = AacFileWriter::create(path, sampleRate, &error);
    if (!writer)
        return false;
    const long long total = std::llround(seconds * sampleRate);
    std::vector<float> block(4096);
    for (long long done = 0; done < total;) {
        // The last block may be shorter: 10000 samples go out as 4096, 4096 and 1808.
        const int count = int(std::min<long long>(qsizetype(block.size()), total - done));
        // The phase counts from the start of the file, not of the block, so the tone has no jump
        // where blocks meet.
        for (int i = 0; i < count; ++i)
            block[size_t(i)]
                = float(0.5 * std::sin(2 * std::numbers::pi * frequency * double(done + i) / sampleRate));
        if (!writer->write(block.data(), count))
            return false;
        done += count;
    }
    return writer->finish();
}

} // namespace mirvo::test
