#pragma once

#include "core/config/Result.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace mirvo {

// Runs the tray's Block and Sync work off the main thread, one at a time: both build the vault
// index, and its file cache must never be built by two threads at once.
class TrayActionRunner : public QObject
{
    Q_OBJECT
public:
    explicit TrayActionRunner(QObject *parent = nullptr);
    // Waits for the work that is running; queued results are dropped.
    ~TrayActionRunner() override;

    // Queues the work and returns at once. `name` comes back with a failure.
    void run(const QString &name, std::function<Done()> work);

    // True from the call of run() until its result has come back to the main thread. While it
    // holds, the main thread must not build the index itself.
    bool busy() const { return m_pending > 0; }

signals:
    // On the main thread, when the work failed or threw; `message` is the error's text.
    void failed(const QString &name, const QString &message);
    // On the main thread, after the last queued work has finished (and after its failed()).
    void idle();

private:
    void finish(const QString &name, const std::optional<QString> &error);

    QThreadPool m_pool;
    int m_pending = 0;
};

} // namespace mirvo
