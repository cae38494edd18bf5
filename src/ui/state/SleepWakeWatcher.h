#pragma once

#include <QObject>

namespace mirvo {

// Tells when the machine woke from sleep, through logind's PrepareForSleep signal on the system
// bus. Where there is no system bus (a container, a session without logind) it stays silent; the
// midnight timer of the state still notices a new day, only later after a long sleep.
class SleepWakeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SleepWakeWatcher(QObject *parent = nullptr);

    bool isConnected() const { return m_connected; }

signals:
    void resumed();

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    bool m_connected = false;
};

} // namespace mirvo
