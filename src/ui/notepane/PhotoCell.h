#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QAbstractButton>
#include <QImage>

namespace mirvo {

// One photo of the cover picker's search results: its small picture scaled to fill a rounded
// tile, a subtle tile while it loads or when it does not come.
class PhotoCell : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 70;
    static constexpr int kRadius = 6;
    static constexpr int kTimeoutMs = 60'000;

    explicit PhotoCell(const UnsplashPhoto &photo, QWidget *parent = nullptr);

    const UnsplashPhoto &photo() const { return m_photo; }
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    QSize sizeHint() const override { return QSize(120, kHeight); }

signals:
    // The small picture arrived or will not come.
    void thumbnailSettled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UnsplashPhoto m_photo;
    QImage m_thumbnail;
};

} // namespace mirvo
