#include "platform/network/BoundedRead.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace mirvo::platform {

BoundedRead::BoundedRead(QNetworkReply *reply, qint64 limit)
    : BoundedRead(reply, limit, {})
{ }

BoundedRead::BoundedRead(QNetworkReply *reply, qint64 limit, Sink sink)
    : QObject(reply)
    , m_reply(reply)
    , m_limit(limit)
    , m_sink(std::move(sink))
{
    // Qt's network thread reads on while this thread is busy, into a buffer of no bound unless one is
    // set: a server sending fast would fill memory before the ceiling is looked at. With a bound the
    // thread stops reading the socket once the buffer is full, and the server waits on us.
    reply->setReadBufferSize(std::min(limit + 1, kReadBuffer));
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedRead::checkAnnounced);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedRead::takeAvailable);
    // A redirect's answer is over; the next one starts from nothing.
    connect(reply, &QNetworkReply::redirected, this, [this] {
        m_received = 0;
        m_announced = -1;
        m_body.clear();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        if (m_paceTimer)
            m_paceTimer->stop();
    });
}

void BoundedRead::setMinimumPace(qint64 bytes, std::chrono::milliseconds window)
{
    m_pace = bytes;
    m_window = window;
    if (!m_paceTimer) {
        m_paceTimer = new QTimer(this);
        connect(m_paceTimer, &QTimer::timeout, this, &BoundedRead::checkPace);
    }
    m_windowStart = m_moved;
    if (!m_reply->isFinished())
        m_paceTimer->start(window);
}

QByteArray BoundedRead::body()
{
    if (m_stop == Stop::none && m_reply->isOpen())
        takeAvailable();
    return m_stop == Stop::none ? m_body : QByteArray();
}

QString BoundedRead::reason() const
{
    switch (m_stop) {
    case Stop::tooLarge:
        return QStringLiteral("the answer is larger than %1").arg(sizeText(m_limit));
    case Stop::stalled:
        return QStringLiteral("nothing arrived for %1 s").arg((m_window.count() + 999) / 1000);
    case Stop::tooSlow:
        return QStringLiteral("the answer came too slowly (less than %1 in %2 s)")
            .arg(sizeText(m_pace))
            .arg((m_window.count() + 999) / 1000);
    case Stop::none:
    case Stop::refused:
        break;
    }
    return {};
}

QString BoundedRead::sizeText(qint64 bytes)
{
    for (const auto &[unit, name] :
        { std::pair { kGiB, "GiB" }, std::pair { kMiB, "MiB" }, std::pair { kKiB, "KiB" } }) {
        if (bytes >= unit && bytes % unit == 0)
            return QStringLiteral("%1 %2").arg(bytes / unit).arg(QLatin1String(name));
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

void BoundedRead::checkAnnounced()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_announced = length.isValid() ? length.toLongLong() : -1;
    // Refused before a byte of its body is read.
    if (m_stop == Stop::none && m_announced > m_limit)
        end(Stop::tooLarge);
}

void BoundedRead::takeAvailable()
{
    while (m_stop == Stop::none) {
        // At most what may still come, and one byte more to see the ceiling passed.
        const qint64 room = m_limit - m_received + 1;
        const QByteArray piece = m_reply->read(std::min<qint64>(room, 256 * kKiB));
        if (piece.isEmpty())
            return;
        m_moved += piece.size();
        m_received += piece.size();
        if (m_received > m_limit) {
            end(Stop::tooLarge);
            return;
        }
        if (m_sink) {
            if (!m_sink(piece)) {
                end(Stop::refused);
                return;
            }
        } else {
            m_body += piece;
        }
    }
}

void BoundedRead::checkPace()
{
    const qint64 moved = m_moved - m_windowStart;
    m_windowStart = m_moved;
    if (m_stop != Stop::none || m_reply->isFinished() || moved >= m_pace)
        return;
    end(moved == 0 ? Stop::stalled : Stop::tooSlow);
}

void BoundedRead::end(Stop why)
{
    m_stop = why;
    m_body.clear();
    m_body.squeeze();
    if (m_paceTimer)
        m_paceTimer->stop();
    // Finishes the reply at once; its owner reads stop() in its own handler.
    m_reply->abort();
}

} // namespace mirvo::platform
