#pragma once

#include "core/work/Scheduler.h"

#include <QList>

#include <memory>

namespace mirvo::test {

// A clock that moves only when the test says so; due work runs in time order while it moves.
class ManualScheduler : public Scheduler
{
public:
    explicit ManualScheduler(const QDateTime &start = QDateTime(QDate(2026, 7, 13), QTime(10, 0)));

    QDateTime now() const override { return m_now; }
    WorkItem after(qint64 delayMs, std::function<void()> work) override;
    WorkItem every(qint64 intervalMs, std::function<void()> work) override;

    // Moves the clock forward, running every item that falls due on the way at its own time.
    void advance(qint64 ms);
    void advanceSeconds(double s) { advance(qint64(s * 1000.0 + 0.5)); }
    // Jumps to an instant (a day change, a wake) without running anything due before it first.
    void setNow(const QDateTime &t) { m_now = t; }
    int pendingCount() const;

private:
    struct Entry
    {
        std::weak_ptr<WorkItem::State> state;
        QDateTime due;
        qint64 interval = 0; // 0 for one-shot
        std::function<void()> work;
        quint64 seq = 0;
    };
    WorkItem add(qint64 ms, qint64 interval, std::function<void()> work);

    QDateTime m_now;
    QList<std::shared_ptr<Entry>> m_entries;
    quint64 m_seq = 0;
};

} // namespace mirvo::test
