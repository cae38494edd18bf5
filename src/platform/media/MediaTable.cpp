#include "platform/audio/PulseBackend.h"
#include "platform/media/MediaCalls.h"
#include "platform/media/MediaCode.h"

namespace mirvo {

std::unique_ptr<CaptureBackend> media::soundServer()
{
    return std::make_unique<PulseBackend>();
}

} // namespace mirvo

// The module's one exported symbol; the rest of its code is hidden, so that nothing in it can be
// confused with the window's side of the table.
extern "C" __attribute__((visibility("default"))) const mirvo::MediaCalls *mirvo_media_calls()
{
    using namespace mirvo;
    static const MediaCalls calls {
        .soundServer = &media::soundServer,
        .createAacFile = &media::createAacFile,
        .convertToWav = &media::convertToWav,
        .holdsNoFrames = &media::holdsNoFrames,
        .probe = &media::probe,
    };
    return &calls;
}
