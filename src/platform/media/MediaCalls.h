#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"

#include <QString>

#include <memory>
#include <optional>

namespace mirvo {

class AacFileWriter;
class CaptureBackend;

// Every way into the media code (the sound server, the AAC writer, decoding and probing audio
// files), as one table of plain functions. The code behind it links libpulse and FFmpeg, which pull
// in about a hundred shared objects: mapping and relocating them takes longer than all of Qt at the
// window's start. So the window keeps that code in a module of its own, `mirvo-media.so`, and loads
// it when a recording, a conversion or a length first needs it; programs that link the media
// library whole (the tests, the benchmarks) get the same table without loading anything. Callers use
// the usual types (`AacFileWriter::create`, `AudioDecoder`, `AudioFiles`, `soundServerBackend`),
// whose entry points go through the table.
struct MediaCalls
{
    std::unique_ptr<CaptureBackend> (*soundServer)();
    std::unique_ptr<AacFileWriter> (*createAacFile)(const QString &path, int sampleRate, QString *error);
    std::optional<AudioDecoder::Error> (*convertToWav)(
        const QString &input, const QString &output, const AudioDecoder::Progress &progress);
    std::optional<bool> (*holdsNoFrames)(const QString &path);
    std::optional<AudioFileInfo> (*probe)(const QString &path);
};

// The table, linked in or loaded on this first call, whichever this program was built with. When the
// module cannot be loaded every entry fails with the reason (none, or an error that names it), and
// the reason is written to the log once; the caller never finds an empty entry.
const MediaCalls &mediaCalls();

// The capture backend over the sound server. It is made, and the media code loaded, only when it is
// first asked something, so the window can hold one from its start at no cost. Without the module
// it has no devices and starts no capture.
std::unique_ptr<CaptureBackend> soundServerBackend();

// The C function through which the module hands out its table.
inline constexpr char kMediaModuleEntry[] = "mirvo_media_calls";

} // namespace mirvo

extern "C" const mirvo::MediaCalls *mirvo_media_calls();
