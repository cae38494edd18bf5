/*
 * Decides whether a configured folder may be used below a vault. staysInside judges the text
 * alone, without looking at the disk, and both resolve and outsideNotices go by its answer, so the
 * two agree on which values are replaced.
 */
#include "core/config/ConfiguredFolder.h"

#include "core/config/Config.h"
#include "core/i18n/Localization.h"

#include <QDir>

namespace mirvo {

bool ConfiguredFolder::staysInside(const QString &relative)
{
    if (QDir::isAbsolutePath(relative))
        return false;
    // Cleaning a relative path keeps the ".." that climb above its start, and only those.
    const QString clean = QDir::cleanPath(relative);
    // The slash in the prefix keeps a name such as "..notes" allowed; "a/../../b" cleans to "../b"
    // and is refused, "a/../b" to "b".
    return clean != QStringLiteral("..") && !clean.startsWith(QStringLiteral("../"));
}

QString ConfiguredFolder::resolve(
    const QString &root, const std::optional<QString> &value, const QString &fallback)
{
    // A given but empty value stays inside and so means the root, not the fallback. The fallback
    // itself is not tested.
    const QString folder = value && staysInside(*value) ? *value : fallback;
    return QDir::cleanPath(folder.isEmpty() ? root : QDir(root).filePath(folder));
}

QStringList ConfiguredFolder::outsideNotices(const Config &config)
{
    struct Named
    {
        QString what;
        const std::optional<QString> &value;
        QString fallback;
    };
    const Named folders[] = {
        { L("Daily notes"), config.dailyNotesFolder, dailyNotesDefault() },
        { L("Task notes"), config.taskNotesFolder, taskNotesDefault() },
        { L("Inbox folder"), config.taskFolder, L("(Vault root)") },
    };
    QStringList notices;
    for (const Named &folder : folders) {
        if (folder.value && !staysInside(*folder.value)) {
            notices << L("%1$@: “%2$@” lies outside the vault; “%3$@” is used instead.", folder.what,
                *folder.value, folder.fallback);
        }
    }
    return notices;
}

} // namespace mirvo
