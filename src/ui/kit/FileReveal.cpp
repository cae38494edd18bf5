/*
 * Asks the file manager over the session bus to select files, and opens a folder instead when the
 * bus is not connected or the call brings no proper reply. A single path is wrapped in a list, so
 * both forms take one route.
 */
#include "ui/kit/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace mirvo {

void FileReveal::reveal(const QString &path)
{
    reveal(QStringList { path });
}

void FileReveal::reveal(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("ShowItems"));
        QStringList uris;
        for (const QString &path : paths)
            uris.append(QUrl::fromLocalFile(path).toString());
        call << uris << QString();
        // Blocks the caller for up to 3 seconds. A failure or timeout comes back as an error
        // message and falls through to the folder.
        const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return;
    }
    // absolutePath() drops the last part: /a/b/c.txt opens /a/b.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(paths.first()).absolutePath()));
}

} // namespace mirvo
