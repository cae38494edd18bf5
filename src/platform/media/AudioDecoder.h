#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// Decodes any audio file FFmpeg reads and writes it as the 16 kHz mono 16-bit PCM WAV file the
// speech-to-text and speaker helpers read, in-process.
class AudioDecoder
{
public:
    enum class Failure {
        NotReadable, // the file cannot be opened or is no media file
        NoAudio, // a media file without an audio stream
        NoDecoder, // its audio is in a format this build cannot decode
        DecodeFailed, // the samples could not be decoded or converted
        WriteFailed, // the WAV file could not be written
    };
    struct Error
    {
        Failure failure;
        QString detail; // FFmpeg's or the file system's own words
    };

    // Fraction of the input read (0 to 1), reported as it grows by a percent or more.
    using Progress = std::function<void(double fraction)>;

    static constexpr int kSampleRate = 16000;

    // Writes `output` (replacing it); none on success. On failure no partial output remains.
    static std::optional<Error> convertToWav(
        const QString &input, const QString &output, const Progress &progress = {});

    // Whether the file is a media file that holds no audio sample at all (a header only, or a
    // container without an audio track); none when it cannot be opened as a media file.
    static std::optional<bool> holdsNoFrames(const QString &path);
};

} // namespace mirvo
