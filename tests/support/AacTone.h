#pragma once

#include <QString>

namespace mirvo::test {

// Writes a mono ".m4a" file of a sine tone through the recorder's own AAC writer: the kind of file
// the recorder leaves beside a note. Zero seconds gives a file of the header alone. Returns false
// when it cannot be written.
bool writeAacTone(const QString &path, double seconds, int sampleRate = 48000, double frequency = 440.0);

} // namespace mirvo::test
