/*
 * Sends one search request and turns the answer into photos or a message. start() builds the
 * address with searchUrl(), checks that the key may go there, and passes an answer with status 200
 * to decode(). Failures share one shape, an Outcome without photos and with an error, and done
 * gets it from the event loop, not from inside start(). Each request has its own network manager,
 * which is deleted once the reply has finished.
 */
#include "ui/notepane/UnsplashSearch.h"

#include "core/appstate/UnsplashService.h"
#include "core/i18n/Localization.h"
#include "platform/json/Json.h"
#include "platform/net/HttpGet.h"
#include "platform/network/BoundedRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace mirvo {

namespace {

const QString kReferral = QStringLiteral("?utm_source=mirvo&utm_medium=referral");

// The text at a path of keys, or none when a key is missing or the value is no text.
std::optional<QString> text(const platform::json::Value &object, std::initializer_list<const char *> path)
{
    // Each key goes one level down: { "urls", "small" } ends at object.urls.small.
    const platform::json::Value *value = &object;
    for (const char *key : path)
        value = &platform::json::member(*value, key);
    if (!value->is_string())
        return std::nullopt;
    return platform::json::text(*value);
}

QString unexpected(const QString &detail)
{
    return L("Unsplash: unexpected answer (%@)", detail);
}

UnsplashSearch::Outcome failure(const QString &message)
{
    return { {}, message };
}

} // namespace

// For the term "a+b & c" the query starts with query=a%2Bb%20%26%20c.
QUrl UnsplashSearch::searchUrl(const QString &term)
{
    QUrl url = UnsplashService::apiBase();
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // Trailing slashes go first, so that a base path of "/v1/" gives "/v1/search/photos" without a
    // double slash.
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/search/photos"));
    // The term goes as it is: every character but the unreserved ones percent-encoded, "+" and
    // "&" included, so that the service reads exactly what was typed.
    url.setQuery(QStringLiteral("query=") + QString::fromLatin1(QUrl::toPercentEncoding(term))
            + QStringLiteral("&per_page=%1&content_filter=high").arg(kPerPage),
        QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// Photos already read are dropped when a later entry fails, so the caller gets the whole page or
// none of it. An empty results array is no failure: the outcome then has neither photos nor an
// error.
UnsplashSearch::Outcome UnsplashSearch::decode(const QByteArray &body)
{
    const platform::json::Parsed document = platform::json::parse(body);
    if (!document.ok())
        return failure(unexpected(document.error));
    const platform::json::Value &list = platform::json::member(document.value, "results");
    if (!list.is_array())
        return failure(unexpected(QStringLiteral("results")));
    Outcome outcome;
    for (size_t i = 0; i < list.size(); ++i) {
        const platform::json::Value &p = list[i];
        const auto id = text(p, { "id" });
        const auto small = text(p, { "urls", "small" });
        const auto regular = text(p, { "urls", "regular" });
        const auto name = text(p, { "user", "name" });
        const auto page = text(p, { "user", "links", "html" });
        const auto download = text(p, { "links", "download_location" });
        // Names the entry in the message, counted from zero: the fourth photo is "results[3]".
        const QString where = QStringLiteral("results[%1]").arg(i);
        if (!id || !small || !regular || !name || !page || !download)
            return failure(unexpected(where));
        // The id names the cover's file beside the note.
        if (!UnsplashService::isSafePhotoId(*id))
            return failure(unexpected(where + QStringLiteral(".id")));
        outcome.photos.append({ *id, *small, *regular, *name, *page + kReferral, *download });
    }
    return outcome;
}

// The calling thread needs a running event loop for done to be reached. With a null context
// nothing is sent and done is not called.
void UnsplashSearch::start(const QString &term, const QString &accessKey, QObject *context,
    std::function<void(const Outcome &)> done, int timeoutMs)
{
    const QUrl url = searchUrl(term);
    if (!context)
        return;
    QPointer<QObject> receiver(context);
    // The key goes to the service's own host only, and not in the clear past this machine.
    if (url.isEmpty() || !UnsplashService::mayReceiveKey(url) || !platform::HttpGet::isSafeDownload(url)) {
        const Outcome outcome = failure(L("Unsplash: invalid URL"));
        // Queued, so that done runs after start() has returned in this case too. A caller may set
        // its own "searching" state after the call without overwriting the outcome.
        QMetaObject::invokeMethod(
            context,
            [receiver, done, outcome] {
                if (receiver)
                    done(outcome);
            },
            Qt::QueuedConnection);
        return;
    }
    auto *manager = new QNetworkAccessManager();
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Client-ID " + accessKey.toUtf8());
    request.setRawHeader("Accept-Version", "v1");
    request.setTransferTimeout(timeoutMs);
    // A redirect would carry the key elsewhere: it is reported as the status it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    auto *read = new platform::BoundedRead(reply, kMaxAnswerBytes);
    // The manager is the context of this connection, so the clean-up runs even when the caller's
    // object is gone; the receiver check then leaves out the callback. The reply is still
    // delivering its signal here, hence deleteLater() instead of delete.
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, read, manager, receiver, done] {
        reply->deleteLater();
        manager->deleteLater();
        if (!receiver)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        Outcome outcome;
        // Tested before the reply's own error, so that an answer stopped for its size is reported
        // as too large even if the reply carries an error as well.
        if (read->stop() != platform::BoundedRead::Stop::none) {
            outcome = failure(L(
                "Unsplash: the answer is larger than %@", platform::BoundedRead::sizeText(kMaxAnswerBytes)));
        } else if (reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError) {
            // A transfer timeout aborts the reply, which Qt reports as OperationCanceledError.
            outcome = failure(L("Unsplash: no answer in time"));
        } else if (!status.isValid()) {
            // Without a status no HTTP answer came at all, for example because the host name could
            // not be resolved.
            outcome = failure(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                       : L("Unsplash: no valid response"));
        } else if (status.toInt() != 200) {
            // Qt also sets an error for statuses such as 401. Testing the status before the
            // general error keeps the hint about the key. An unfollowed redirect ends here too,
            // for example as HTTP 302.
            outcome = failure(L("Unsplash error (HTTP %lld)%@", status.toInt(),
                status.toInt() == 401 ? L(" — check the Access Key") : QString()));
        } else if (reply->error() != QNetworkReply::NoError) {
            // The status was 200 but the transfer failed afterwards, so the body may be cut short
            // and is not decoded.
            outcome = failure(reply->errorString());
        } else {
            outcome = decode(read->body());
        }
        done(outcome);
    });
}

} // namespace mirvo
