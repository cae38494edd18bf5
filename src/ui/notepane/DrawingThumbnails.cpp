#include "ui/notepane/DrawingThumbnails.h"

#include <QImageReader>
#include <QMetaObject>

namespace mirvo {

namespace {

QString keyOf(const QString &path, qint64 modified)
{
    return path + u'\n' + QString::number(modified);
}

} // namespace

DrawingThumbnails &DrawingThumbnails::shared()
{
    static DrawingThumbnails thumbnails;
    return thumbnails;
}

DrawingThumbnails::~DrawingThumbnails()
{
    m_pool.clear();
    m_pool.waitForDone();
}

DrawingThumbnails::Thumbnail DrawingThumbnails::thumbnail(const QString &path, qint64 modified)
{
    const QString key = keyOf(path, modified);
    if (const Thumbnail *known = m_cache.object(key))
        return *known;
    if (!m_pending.contains(key)) {
        m_pending.insert(key);
        // Two readers at a time: scrolling through a large vault must not take every core.
        m_pool.setMaxThreadCount(2);
        // The destructor waits for every decode, so the object outlives the jobs; a result that
        // arrives after it is gone is dropped with the object's posted events.
        m_pool.start([this, key, path] {
            const QImage image = decode(path, kBound);
            QMetaObject::invokeMethod(
                this, [this, key, path, image] { finished(key, path, image); }, Qt::QueuedConnection);
        });
    }
    return {};
}

QImage DrawingThumbnails::decode(const QString &path, QSize bound)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > bound.width() || full.height() > bound.height()))
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // A reader that cannot scale while decoding reads the whole picture; it is scaled here then.
    if (!image.isNull() && (image.width() > bound.width() || image.height() > bound.height()))
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void DrawingThumbnails::clear()
{
    m_pool.clear();
    m_pool.waitForDone();
    m_cache.clear();
    m_pending.clear();
    // Decodes that ended just now have posted their results; they land in the cleared cache
    // harmlessly, as fresh entries.
}

void DrawingThumbnails::finished(const QString &key, const QString &path, const QImage &image)
{
    m_pending.remove(key);
    auto *entry = new Thumbnail { image.isNull() ? State::undecodable : State::ready, image };
    m_cache.insert(key, entry, int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    emit ready(path);
}

} // namespace mirvo
