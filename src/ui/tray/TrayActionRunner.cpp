/*
 * Hands work to a one-thread pool and brings each result back through a queued call, so m_pending
 * is changed by finish() on this object's own thread and needs no lock.
 */
#include "ui/tray/TrayActionRunner.h"

#include <QMetaObject>

#include <exception>
#include <optional>

namespace mirvo {

TrayActionRunner::TrayActionRunner(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

TrayActionRunner::~TrayActionRunner()
{
    // Cleared first, so that only the work already running is waited for.
    m_pool.clear();
    m_pool.waitForDone();
}

void TrayActionRunner::run(const QString &name, std::function<Done()> work)
{
    ++m_pending;
    m_pool.start([this, name, work = std::move(work)] {
        std::optional<QString> error;
        try {
            if (const Done done = work(); !done.ok())
                error = done.error();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, name, error] { finish(name, error); }, Qt::QueuedConnection);
    });
}

void TrayActionRunner::finish(const QString &name, const std::optional<QString> &error)
{
    --m_pending;
    if (error)
        emit failed(name, *error);
    // Read after failed(): a slot that queued new work there holds idle() back.
    if (m_pending == 0)
        emit idle();
}

} // namespace mirvo
