/*
 * Sends a photo's download notice, with the access key in its header, once the address has been
 * matched against the API base. That base is one value shared by the whole process, so replacing
 * it also changes which addresses mayReceiveKey() accepts.
 */
#include "core/appstate/UnsplashService.h"

#include "platform/net/HttpGet.h"

#include <QRegularExpression>

namespace mirvo {

namespace {

QUrl &configuredBase()
{
    static QUrl base(QStringLiteral("https://api.unsplash.com"));
    return base;
}

} // namespace

void UnsplashService::setApiBaseForTesting(const QString &base)
{
    configuredBase() = QUrl(base.isEmpty() ? QStringLiteral("https://api.unsplash.com") : base);
}

QUrl UnsplashService::apiBase()
{
    return configuredBase();
}

bool UnsplashService::mayReceiveKey(const QUrl &url)
{
    const QUrl &api = configuredBase();
    // A missing port counts as the scheme's default, so an address with an explicit :443 still
    // equals an https base without one.
    return url.isValid() && url.scheme() == api.scheme()
        && url.host().compare(api.host(), Qt::CaseInsensitive) == 0
        && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
        == api.port(api.scheme() == QLatin1String("https") ? 443 : 80);
}

bool UnsplashService::isSafePhotoId(const QString &id)
{
    // \z matches only at the very end, whereas $ would also accept an id followed by a newline.
    static const QRegularExpression kId(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return kId.match(id).hasMatch();
}

void UnsplashService::trackDownload(const UnsplashPhoto &photo, const QString &accessKey)
{
    const QUrl url(photo.downloadLocation, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !mayReceiveKey(url))
        return;
    platform::HttpGet::start(
        url, { { "Authorization", "Client-ID " + accessKey.toUtf8() } }, kTrackTimeoutMs, nullptr, {});
}

} // namespace mirvo
