#pragma once

#include <QString>

namespace mirvo {

// One result of the photo service's search.
struct UnsplashPhoto
{
    QString id;
    QString thumbURL;
    QString regularURL;
    QString credit; // the photographer's name
    QString creditLink; // the photographer's page
    QString downloadLocation; // the service's download-tracking address

    bool operator==(const UnsplashPhoto &) const = default;
};

} // namespace mirvo
