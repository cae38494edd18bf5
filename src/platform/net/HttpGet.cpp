#include "platform/net/HttpGet.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace mirvo::platform {

void HttpGet::start(const QUrl &url, const Headers &headers, int timeoutMs, QObject *context,
    std::function<void(const Result &)> done)
{
    // One manager per request: it lives exactly as long as its reply, whoever asked.
    auto *manager = new QNetworkAccessManager();
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    const bool wanted = context != nullptr;
    QPointer<QObject> receiver(context);
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, receiver, wanted, done] {
        Result result;
        if (reply->error() == QNetworkReply::NoError)
            result.body = reply->readAll();
        else
            result.error = reply->errorString();
        reply->deleteLater();
        manager->deleteLater();
        if (wanted && receiver && done)
            done(result);
    });
}

bool HttpGet::isSafeDownload(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace mirvo::platform
