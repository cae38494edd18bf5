/*
 * Hands each GET to whichever transport is installed, or reports a failure through the event loop
 * when there is none. The transport is one process-wide pointer, swapped atomically. The address
 * check stands apart: start() does not apply it, so callers ask it themselves.
 */
#include "platform/net/HttpGet.h"

#include <QMetaObject>
#include <QPointer>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>

namespace mirvo::platform {

namespace {

std::atomic<HttpGet::Transport> installed { nullptr };

// 127.0.0.0/8, ::1, and 127.0.0.0/8 mapped into IPv6, as QHostAddress counts loopback.
bool isLoopbackAddress(const QString &host)
{
    // Characters outside Latin-1 become question marks, which neither parser below accepts, so
    // such a host counts as not loopback.
    const QByteArray text = host.toLatin1();
    in_addr v4 {};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

} // namespace

void HttpGet::start(const QUrl &url, const Headers &headers, int timeoutMs, QObject *context, Done done)
{
    if (const Transport transport = installed.load()) {
        transport(url, headers, timeoutMs, context, std::move(done));
        return;
    }
    // Ends as a request does, later on this thread, never inside the caller's own call.
    if (!context || !done)
        return;
    QPointer<QObject> receiver(context);
    QMetaObject::invokeMethod(
        context,
        [receiver, done = std::move(done)] {
            if (receiver)
                done(Result { std::nullopt, QStringLiteral("Network access is not available here") });
        },
        Qt::QueuedConnection);
}

HttpGet::Transport HttpGet::setTransport(Transport transport)
{
    return installed.exchange(transport);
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
    // The name is compared as text and nothing is resolved; another host name that points to this
    // machine is refused over http.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return isLoopbackAddress(url.host());
}

} // namespace mirvo::platform
