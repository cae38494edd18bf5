/*
 * Hands a finished file to the desktop by one of four routes and builds the menu entries that
 * choose between them. The two halves meet only in ShareTarget: an entry passes its value to the
 * callback, and the delivery switches on it. No state is kept between calls.
 */
#include "ui/export/ShareDelivery.h"

#include "core/i18n/Localization.h"
#include "ui/kit/FileReveal.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace mirvo {

bool ShareDelivery::deliver(ShareTarget target, const QString &file)
{
    switch (target) {
    case ShareTarget::copyFile: {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        // The clipboard takes ownership of the data, so it is not deleted here. It goes in as a
        // file URL so that a paste yields the file, not its path as text.
        auto *data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(file) });
        clipboard->setMimeData(data);
        return true;
    }
    // True here means that the helper was started, not that a mail was written or sent.
    case ShareTarget::email:
        // An argument list, never a shell: the file name may hold anything.
        return QProcess::startDetached(QStringLiteral("xdg-email"), { QStringLiteral("--attach"), file });
    case ShareTarget::openDefault:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    case ShareTarget::reveal:
        FileReveal::reveal(file);
        return true;
    }
    return false;
}

void ShareDelivery::addTargets(QMenu &menu, const std::function<void(ShareTarget)> &chosen)
{
    const struct
    {
        ShareTarget target;
        const char *name;
        const char *title;
    } rows[] = { { ShareTarget::copyFile, "shareCopy", "Copy file" },
        { ShareTarget::email, "shareEmail", "E-mail" },
        { ShareTarget::openDefault, "shareOpen", "Open with default app" },
        { ShareTarget::reveal, "shareReveal", "Show in file manager" } };
    for (const auto &row : rows) {
        QAction *a = menu.addAction(L(row.title));
        a->setObjectName(QString::fromLatin1(row.name));
        // Copied out of the row because the table is gone by the time the entry is clicked;
        // `chosen` is captured by value for the same reason.
        const ShareTarget target = row.target;
        QObject::connect(a, &QAction::triggered, &menu, [chosen, target] { chosen(target); });
    }
}

} // namespace mirvo
