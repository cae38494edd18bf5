#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace mirvo {

// The small pictures of the drawing picker's cells. A vault may hold a thousand drawings, so a
// picture is decoded only when its cell is first asked for it, off the main thread and already
// scaled down while reading; the result stays cached for the process (keyed by path and
// modification time, so a changed file is read again) and `ready` tells the cells when it came.
class DrawingThumbnails : public QObject
{
    Q_OBJECT
public:
    // Room for a cell's picture area at twice its size, for high-density screens.
    static constexpr QSize kBound { 360, 192 };
    static constexpr qint64 kMaxCost = 64 * 1024 * 1024;

    enum class State { pending, ready, undecodable };
    struct Thumbnail
    {
        State state = State::pending;
        QImage image;
    };

    static DrawingThumbnails &shared();
    ~DrawingThumbnails() override;

    // What is known of the file's picture at this modification time (ms since the epoch); the
    // first call for a version starts its decoding.
    Thumbnail thumbnail(const QString &path, qint64 modified);

    // Reads the file scaled down to fit `bound`, keeping its proportions; a null image when it is
    // no picture this machine can decode (a HEIC file without a decoder, a broken file).
    static QImage decode(const QString &path, QSize bound);

    // Forgets every picture (tests).
    void clear();

signals:
    void ready(const QString &path);

private:
    DrawingThumbnails() = default;
    void finished(const QString &key, const QString &path, const QImage &image);

    QCache<QString, Thumbnail> m_cache { int(kMaxCost / 1024) };
    QSet<QString> m_pending;
    // Declared last: it is destroyed first and waits for the decodes still running.
    QThreadPool m_pool;
};

} // namespace mirvo
