/*
 * Starts xdg-open detached for a URL, unless a hook held in one process-wide slot takes the call.
 * isWebPage() is a separate check that open() does not make.
 */
#include "platform/desktop/LinkOpener.h"

#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace mirvo::platform {

namespace {

LinkOpener::Hook &hookSlot()
{
    static LinkOpener::Hook hook;
    return hook;
}

} // namespace

bool LinkOpener::open(const QUrl &url)
{
    // The hook comes before the checks below, so it also gets invalid URLs and works without
    // xdg-open.
    if (const Hook &hook = hookSlot())
        return hook(url);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty() || !url.isValid())
        return false;
    // An argument list, never a shell: the link is one argument whatever it holds.
    const QString arg = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    // True means the process started, not that the link opened.
    return QProcess::startDetached(program, { arg });
}

LinkOpener::Hook LinkOpener::setHook(Hook hook)
{
    return std::exchange(hookSlot(), std::move(hook));
}

bool LinkOpener::isWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace mirvo::platform
