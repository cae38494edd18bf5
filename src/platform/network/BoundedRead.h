#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QNetworkReply;
class QTimer;

namespace mirvo::platform {

// Reads one network answer with a ceiling on its size and, where asked, a floor on its pace, so
// that no server decides how much memory or time an answer takes. Made right after the request goes
// out, it takes every piece as it arrives: an announced length over the ceiling ends the answer
// before its body, and so do the piece that would pass the ceiling and a window of time in which
// too little came. An answer ended so is aborted (its reply finishes with the cancel error) and what
// came of it is dropped. Bytes are counted per answer: a redirect's body does not count toward the
// answer it leads to. It is a child of its reply and goes with it.
class BoundedRead : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kKiB = 1024;
    static constexpr qint64 kMiB = 1024 * kKiB;
    static constexpr qint64 kGiB = 1024 * kMiB;
    // The most the network thread keeps for an answer before this side has taken it.
    static constexpr qint64 kReadBuffer = kMiB;

    enum class Stop {
        none,
        tooLarge, // announced or sent more than the ceiling
        stalled, // nothing at all in a window
        tooSlow, // something, but less than the floor, in a window
        refused, // the sink would take no more
    };

    // Takes each piece in order and returns whether to go on; on false the answer is aborted, and
    // the sink has kept its own reason.
    using Sink = std::function<bool(const QByteArray &piece)>;

    // Gathers the answer in memory, up to `limit` bytes.
    BoundedRead(QNetworkReply *reply, qint64 limit);
    // Hands the answer on piece by piece instead of keeping it.
    BoundedRead(QNetworkReply *reply, qint64 limit, Sink sink);

    // Ends the answer when less than `bytes` arrived in a `window`, counted from now on, window by
    // window, until the reply finishes.
    void setMinimumPace(qint64 bytes, std::chrono::milliseconds window);

    Stop stop() const { return m_stop; }
    qint64 limit() const { return m_limit; }
    // The length the answer announced, or -1.
    qint64 announced() const { return m_announced; }
    const std::chrono::milliseconds &window() const { return m_window; }
    qint64 minimumPace() const { return m_pace; }

    // The answer gathered, the unread rest taken first (the ceiling holds for it too); empty once
    // stopped, and always with a sink.
    QByteArray body();
    // Why the answer was ended, in plain words ("the answer is larger than 1 MiB"); empty when it
    // was not or when the sink ended it.
    QString reason() const;

    // "1 MiB", "64 KiB", "4 GiB" for whole multiples, else "%1 bytes".
    static QString sizeText(qint64 bytes);

private:
    void checkAnnounced();
    void takeAvailable();
    void checkPace();
    void end(Stop why);

    QNetworkReply *m_reply;
    qint64 m_limit;
    Sink m_sink;
    QByteArray m_body;
    qint64 m_received = 0; // bytes of the current answer
    qint64 m_announced = -1;
    qint64 m_windowStart = 0; // m_moved when the window began
    qint64 m_moved = 0; // bytes of every answer, redirects included
    qint64 m_pace = 0;
    std::chrono::milliseconds m_window { 0 };
    QTimer *m_paceTimer = nullptr;
    Stop m_stop = Stop::none;
};

} // namespace mirvo::platform
