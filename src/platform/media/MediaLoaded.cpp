#include "platform/audio/CaptureBackend.h"
#include "platform/media/AacFileWriter.h"
#include "platform/media/MediaCalls.h"
#include "platform/paths/ProgramModule.h"

#include <QDebug>

namespace mirvo {

namespace {

// Why the module could not be loaded, for the failing entries; set once, before any of them runs.
QString g_missing;

std::unique_ptr<CaptureBackend> noSoundServer()
{
    return nullptr;
}

std::unique_ptr<AacFileWriter> noAacFile(const QString &, int, QString *error)
{
    if (error)
        *error = g_missing;
    return nullptr;
}

std::optional<AudioDecoder::Error> noConversion(
    const QString &, const QString &, const AudioDecoder::Progress &)
{
    return AudioDecoder::Error { AudioDecoder::Failure::NoDecoder, g_missing };
}

std::optional<bool> noFrames(const QString &)
{
    return std::nullopt;
}

std::optional<AudioFileInfo> noProbe(const QString &)
{
    return std::nullopt;
}

const MediaCalls *load()
{
    // Found like the window module: beside the executable's own file, never through the
    // environment.
    const QString path = platform::ProgramModule::path(
        QStringLiteral("mirvo-media.so"), QStringLiteral(MIRVO_MEDIA_MODULE_FOLDER));
    QString error;
    const auto entry = reinterpret_cast<decltype(&mirvo_media_calls)>(
        platform::ProgramModule::load(path, kMediaModuleEntry, &error));
    if (entry)
        return entry();
    g_missing = QStringLiteral("Das Medienmodul von Mirvo fehlt oder lässt sich nicht laden: ") + error;
    qWarning().noquote() << g_missing;
    static const MediaCalls missing { &noSoundServer, &noAacFile, &noConversion, &noFrames, &noProbe };
    return &missing;
}

} // namespace

// The media code is a module of its own, loaded on the first call.
const MediaCalls &mediaCalls()
{
    static const MediaCalls *const calls = load();
    return *calls;
}

} // namespace mirvo
