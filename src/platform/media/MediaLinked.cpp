#include "platform/media/MediaCalls.h"

namespace mirvo {

// The media code is part of this program: its table is at hand.
const MediaCalls &mediaCalls()
{
    return *mirvo_media_calls();
}

} // namespace mirvo
