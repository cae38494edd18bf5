#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QString>
#include <QUrl>

namespace mirvo {

// The few calls of the photo service that the state makes itself.
class UnsplashService
{
public:
    UnsplashService() = delete;

    static constexpr int kTrackTimeoutMs = 60'000;

    // Tells the service that the photo was used (its terms ask for it): a GET of the photo's
    // download location, authorised with the key, of which nothing is awaited. Done only when
    // that address is the service's own (https on its API host), since the key must never reach
    // anyone else.
    static void trackDownload(const UnsplashPhoto &photo, const QString &accessKey);
    static bool mayReceiveKey(const QUrl &url);

    // Photo ids become part of file names: only letters, digits, "_" and "-".
    static bool isSafePhotoId(const QString &id);

    // Where the service's API answers: its fixed https host, or the loopback stand-in of a test.
    static QUrl apiBase();
    // Tests point the service at a loopback server ("http://127.0.0.1:port"); empty restores it.
    static void setApiBaseForTesting(const QString &base);
};

} // namespace mirvo
