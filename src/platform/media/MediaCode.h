#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"

#include <QString>

#include <memory>
#include <optional>

namespace mirvo {

class AacFileWriter;
class CaptureBackend;

// The work behind the media table (MediaCalls.h): the code that calls the sound server's library and
// FFmpeg. Nothing outside the media code calls these; everything else goes through the table.
namespace media {

std::unique_ptr<CaptureBackend> soundServer();
std::unique_ptr<AacFileWriter> createAacFile(const QString &path, int sampleRate, QString *error);
std::optional<AudioDecoder::Error> convertToWav(
    const QString &input, const QString &output, const AudioDecoder::Progress &progress);
std::optional<bool> holdsNoFrames(const QString &path);
std::optional<AudioFileInfo> probe(const QString &path);

} // namespace media
} // namespace mirvo
