/*
 * Requests a small picture once, on construction, and paints it as a rounded tile. Whether
 * m_thumbnail is null decides between the plain fill and the picture. The settled signal follows a
 * rejected address as well as a request that ends without a usable picture.
 */
#include "ui/notepane/PhotoCell.h"

#include "core/i18n/Localization.h"
#include "platform/net/HttpGet.h"
#include "ui/style/Brand.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace mirvo {

PhotoCell::PhotoCell(const UnsplashPhoto &photo, QWidget *parent)
    : QAbstractButton(parent)
    , m_photo(photo)
{
    setObjectName(QStringLiteral("photo-") + photo.id);
    setToolTip(L("Photo: %@", photo.credit));
    setAccessibleName(L("Photo: %@", photo.credit));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The address comes from the service's answer: fetched only over https (or from this machine).
    const QUrl url(photo.thumbURL, QUrl::StrictMode);
    if (!platform::HttpGet::isSafeDownload(url)) {
        // Nobody can be connected yet while the constructor runs, so the signal waits for the
        // event loop.
        QTimer::singleShot(0, this, &PhotoCell::thumbnailSettled);
        return;
    }
    platform::HttpGet::start(url, {}, kTimeoutMs, this, [this](const platform::HttpGet::Result &r) {
        if (r.body && m_thumbnail.loadFromData(*r.body))
            update();
        emit thumbnailSettled();
    });
}

void PhotoCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect());
    QPainterPath tile;
    tile.addRoundedRect(r, kRadius, kRadius);
    painter.setClipPath(tile);
    if (m_thumbnail.isNull()) {
        painter.fillRect(r, Brand::surfaceSubtle(palette()));
        return;
    }
    // Fills the tile and lets the clip cut the excess: a 400×300 picture in a 120×70 tile becomes
    // 120×90, losing 10 at the top and at the bottom.
    const QSizeF scaled = QSizeF(m_thumbnail.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(QPointF(r.center().x() - scaled.width() / 2, r.center().y() - scaled.height() / 2), scaled),
        m_thumbnail);
}

} // namespace mirvo
