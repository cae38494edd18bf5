#pragma once

#include <QString>

namespace mirvo::test {

// Writes an AAC ".m4a" file of a sine tone through FFmpeg's own encoder: the kind of file the
// recorder leaves beside a note. Returns false when it cannot be written.
bool writeAacTone(
    const QString &path, double seconds, int sampleRate = 48000, int channels = 1, double frequency = 440.0);

} // namespace mirvo::test
