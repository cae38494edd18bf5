/*
 * Expands a leading "~" to the home folder and derives a vault's name from the last part of its
 * path.
 */
#include "core/config/VaultConfig.h"

#include "platform/paths/Paths.h"

namespace mirvo {

QString expandTilde(const QString &path)
{
    if (path == u"~")
        return platform::Paths::home();
    // A form such as "~name/x" is returned unchanged.
    if (path.startsWith(QStringLiteral("~/")))
        return platform::Paths::home() + path.mid(1);
    return path;
}

QString VaultConfig::recommendedName(const QString &path)
{
    QString p = expandTilde(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const QString last = p == u"/" ? p : p.section(u'/', -1);
    return last.isEmpty() ? QStringLiteral("Vault") : last;
}

} // namespace mirvo
