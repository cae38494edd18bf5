#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// What the header of an audio file says, read with FFmpeg without decoding the samples.
struct AudioFileInfo
{
    double sampleRate = 0; // Hz of the first audio stream
    long long frames = 0; // its length in sample frames
    int channels = 0;
    // Length in seconds: frames over rate; 0 when either is unknown.
    double seconds() const { return sampleRate > 0 && frames > 0 ? double(frames) / sampleRate : 0; }
};

namespace AudioFiles {

// The header of the file's first audio stream; none when the file cannot be opened, holds no audio
// stream, or gives no rate or no length.
std::optional<AudioFileInfo> probe(const QString &path);

// The playing time in seconds; none when `probe` gives nothing.
std::optional<double> duration(const QString &path);

} // namespace AudioFiles
} // namespace mirvo
