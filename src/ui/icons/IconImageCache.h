#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace mirvo {

// The process-wide cache of images loaded from paths (icons drawn from image files, local cover
// images). At most 64 images and 32 MiB of decoded pixels; an entry is reused while the file's
// modification time is unchanged, so each request costs one attribute read.
class IconImageCache
{
public:
    static constexpr int kMaxEntries = 64;
    static constexpr qint64 kMaxCost = 32 * 1024 * 1024;

    // An absolute path or one beginning with "~"; a null image when it cannot be read.
    static QImage image(const QString &path);
    // The path with a leading "~" made the home folder: also the cache key.
    static QString expand(const QString &path);

    // What the cache holds now (tests).
    static int count();
    static qint64 totalCost();
    static void clear();
};

} // namespace mirvo
