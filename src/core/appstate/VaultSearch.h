#pragma once

#include "core/work/Scheduler.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo {

// The toolbar's search through the text of every note of every vault. It reads the notes afresh
// each time, on its own serial worker ("de.mirvo.search"), 0.18 s after the query last changed.
// Every change of the query cancels what runs (a flag the search reads at every sixteenth file)
// and moves a generation on; a result is published only under the generation it started with.
class VaultSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDelayMs = 180;
    static constexpr int kHitLimit = 150;
    static constexpr int kCancelCheckEvery = 16;
    static constexpr int kMinQueryLength = 2;

    struct Hit
    {
        enum class Kind { name, line };
        Kind kind = Kind::line;
        QString file;
        int line = 0; // 0-based; 0 for a name hit
        QString preview;

        // "n" or "l", the line number and "#" before the path.
        QString id() const;
        bool operator==(const Hit &) const = default;
    };

    // Cancellation of one search: set on the main thread, read by the search under the lock.
    class Token
    {
    public:
        void cancel();
        bool isCancelled() const;

    private:
        mutable QMutex m_lock;
        bool m_flag = false;
    };

    VaultSearch(Scheduler &scheduler, std::function<QStringList()> roots, QObject *parent = nullptr);
    ~VaultSearch() override;

    const QString &query() const { return m_query; }
    // A changed query schedules a new search; the same text again does nothing.
    void setQuery(const QString &query);
    const QList<Hit> &hits() const { return m_hits; }
    // From the moment a search is scheduled until the newest one is published.
    bool isRunning() const { return m_running; }

    // The whole search over the folders: file-name hits and line hits, case and diacritics ignored,
    // ending once a line hit brings the list to the limit. No value when cancelled.
    static std::optional<QList<Hit>> searchSync(
        const QString &query, const QStringList &roots, const Token &token, qsizetype limit = kHitLimit);

signals:
    void queryChanged();
    void hitsChanged();
    void runningChanged();

private:
    void scheduleSearch();
    void setRunning(bool running);
    void publish(quint64 generation, QList<Hit> hits);

    Scheduler &m_scheduler;
    std::function<QStringList()> m_roots;
    QString m_query;
    QList<Hit> m_hits;
    bool m_running = false;
    quint64 m_generation = 0;
    WorkItem m_work;
    std::shared_ptr<Token> m_token;
    QThreadPool m_queue;
};

} // namespace mirvo
