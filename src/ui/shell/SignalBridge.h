#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace mirvo {

// Turns Unix signals (SIGTERM from a service manager, SIGHUP when the terminal goes, SIGINT) into
// a Qt signal on the main thread. Without it they end the process on the spot and the open note's
// pending edits are lost. The handler only writes the number into a socket pair; everything else
// happens in the event loop. One bridge per process.
class SignalBridge : public QObject
{
    Q_OBJECT
public:
    explicit SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~SignalBridge() override;

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace mirvo
