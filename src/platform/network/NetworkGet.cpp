/*
 * Sends one GET through Qt Network and turns its end into a single HttpGet::Result. BoundedRead
 * collects the body under the size ceiling while the reply runs, and the finished handler reads
 * the outcome, schedules the cleanup and then calls back.
 */
#include "platform/network/NetworkGet.h"

#include "platform/network/BoundedRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace mirvo::platform {

HttpGet::Transport NetworkGet::install()
{
    return HttpGet::setTransport(&NetworkGet::start);
}

void NetworkGet::start(
    const QUrl &url, const HttpGet::Headers &headers, int timeoutMs, QObject *context, HttpGet::Done done)
{
    // One manager per request: it lives exactly as long as its reply, whoever asked.
    auto *manager = new QNetworkAccessManager();
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Limits the time without any bytes moving, not the whole request.
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    auto *read = new BoundedRead(reply, HttpGet::kMaxAnswerBytes);
    const bool wanted = context != nullptr;
    QPointer<QObject> receiver(context);
    QObject::connect(
        reply, &QNetworkReply::finished, manager, [reply, read, manager, receiver, wanted, done] {
            HttpGet::Result result;
            // Asked before the reply's own error: an answer stopped for its size was aborted, and
            // errorString() would only say that it was cancelled.
            if (read->stop() != BoundedRead::Stop::none)
                result.error = read->reason();
            else if (reply->error() == QNetworkReply::NoError)
                result.body = read->body();
            else
                result.error = reply->errorString();
            // Deferred because the reply is still delivering this signal. `read` goes with the
            // reply, while `result` already holds the body for the callback.
            reply->deleteLater();
            manager->deleteLater();
            if (wanted && receiver && done)
                done(result);
        });
}

} // namespace mirvo::platform
