#pragma once

#include "../UiRig.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>

namespace mirvo::test {

// A vault with real image files for the drawing picker and the drawing window.
struct DrawingRig : UiRig
{
    // A real picture of the given colour, encoded by the file's extension ("png", "jpg", "gif").
    QString putImage(
        const QString &relative, const QColor &color = QColor("#2864F0"), QSize size = { 120, 80 })
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format = relative.section(u'.', -1).toUpper().toLatin1();
        image.save(&buffer, format == "JPG" ? "JPEG" : format.constData());
        return put(relative, bytes);
    }

    // Sets a file's modification time, minutes after a fixed moment: the picker lists the newest
    // first.
    void age(const QString &path, int minute)
    {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(60 * minute),
            QFileDevice::FileModificationTime);
    }
};

} // namespace mirvo::test
