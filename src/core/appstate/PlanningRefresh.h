#pragma once

#include "core/appstate/IndexSnapshot.h"
#include "core/appstate/TaskChanges.h"
#include "core/work/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace mirvo {

class IndexResults;
class TaskModel;

// Turns the vault folders into the published lists. Index snapshots are built on one serial
// worker ("de.mirvo.index"), never on the main thread; runs never overlap: a request during a run
// marks one further full run, and every completion is called on the main thread after the run
// that took it has been published, in the order the completions were given.
class PlanningRefresh : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void()>;
    using Files = std::optional<QSet<QString>>;
    using Builder
        = std::function<IndexSnapshot(const QList<Vault> &roots, const QString &today, const Files &files)>;

    // Task-line writes younger than this narrow a refresh without files to the files written.
    static constexpr qint64 kRecentWriteMs = 3000;

    struct Hooks
    {
        std::function<QList<Vault>()> roots;
        // Re-reads the shown day's events; a refresh asks for them at once, while the index runs.
        std::function<void()> refreshEvents;
        // After every publication (the feedback moment check).
        std::function<void()> afterPublish;
    };

    PlanningRefresh(
        const Scheduler &clock, TaskModel &tasks, IndexResults &results, QObject *parent = nullptr);
    ~PlanningRefresh() override;
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Tests stand in for the vault index.
    void setBuilder(Builder builder) { m_builder = std::move(builder); }

    // The entry point of every refresh: the given files, else the recent task-line writes when all
    // of them are recent, else everything; then the shown day's events.
    void refreshPlanning(Completion then = {}, Files changedFiles = std::nullopt);
    // Starts an index run, or folds the request into the one further run after the current one.
    void reindexVault(Completion then = {}, Files changedFiles = std::nullopt);

    // A task line of the file was just written by this program.
    void recordLineWrite(const QString &file);
    void clearLineWrites() { m_recentLineWrites.clear(); }

    bool isRunning() const { return m_running; }
    // The vault roots the last published index was built over.
    const QStringList &publishedRoots() const { return m_publishedRoots; }
    // The notes whose tasks the publications changed, for the automatic blocking.
    TaskChanges &taskChanges() { return m_taskChanges; }
    // Runs work on the index worker, after the runs queued before it: what touches the per-vault
    // caches goes there so that it never overlaps a build.
    void onIndexQueue(std::function<void()> work) { m_queue.start(std::move(work)); }

signals:
    // A run was published; `changedFields` counts the published fields that changed.
    void published(int changedFields);

private:
    void startRun(Files files);
    void finishRun(IndexSnapshot snapshot);
    // Publishes the snapshot's fields; what they replace goes into `replaced`.
    int apply(const IndexSnapshot &snapshot, std::vector<std::any> &replaced);

    struct LineWrite
    {
        QString file;
        QDateTime at;
    };

    const Scheduler &m_clock;
    TaskModel &m_tasks;
    IndexResults &m_results;
    Hooks m_hooks;
    Builder m_builder;
    QList<LineWrite> m_recentLineWrites;
    bool m_running = false;
    QStringList m_runRoots; // of the run going on
    QStringList m_publishedRoots;
    bool m_wanted = false;
    QList<Completion> m_completions;
    QList<Completion> m_runningCompletions;
    TaskChanges m_taskChanges;
    QThreadPool m_queue; // one thread: the runs and the per-vault caches are never touched twice at once
};

} // namespace mirvo
