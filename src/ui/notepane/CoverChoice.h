#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QString>

namespace mirvo {

// What the cover picker hands back: a preset, a picture file, a photo of the search, or no cover.
struct CoverChoice
{
    enum class Kind { color, localImage, unsplash, remove };

    Kind kind = Kind::remove;
    QString value; // the preset id (color) or the picture's absolute path (localImage)
    UnsplashPhoto photo; // unsplash only
};

} // namespace mirvo
