/*
 * Subscribes to the signal once, at construction, and passes on only its false value, which logind
 * sends after waking; true comes before sleep.
 */
#include "ui/state/SleepWakeWatcher.h"

#include <QDBusConnection>

namespace mirvo {

SleepWakeWatcher::SleepWakeWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // The slot is found by its signature text, so renaming prepareForSleep means changing it here
    // too.
    m_connected = bus.connect(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void SleepWakeWatcher::prepareForSleep(bool goingToSleep)
{
    if (!goingToSleep)
        emit resumed();
}

} // namespace mirvo
