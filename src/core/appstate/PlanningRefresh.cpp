#include "core/appstate/PlanningRefresh.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/IndexSnapshotMemo.h"
#include "core/appstate/TaskModel.h"
#include "core/perf/PerfSpan.h"

#include <QPointer>

namespace mirvo {

PlanningRefresh::PlanningRefresh(
    const Scheduler &clock, TaskModel &tasks, IndexResults &results, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_tasks(tasks)
    , m_results(results)
    , m_builder([memo = std::make_shared<IndexSnapshotMemo>()](
                    const QList<Vault> &roots, const QString &today, const Files &files) {
        // Only ever called on the one index thread, one run at a time.
        return IndexSnapshot::build(roots, today, files, memo.get());
    })
{
    m_queue.setObjectName(QStringLiteral("de.mirvo.index"));
    m_queue.setMaxThreadCount(1);
}

PlanningRefresh::~PlanningRefresh()
{
    // A run still going finishes on its thread; its result is dropped (the hop below is bound to
    // this object).
    m_queue.waitForDone();
}

void PlanningRefresh::recordLineWrite(const QString &file)
{
    m_recentLineWrites.append(LineWrite { file, m_clock.now() });
}

void PlanningRefresh::refreshPlanning(Completion then, Files changedFiles)
{
    Files files = std::move(changedFiles);
    if (files) {
        // Lines written since the last refresh are read again with the files named.
        for (const LineWrite &w : m_recentLineWrites)
            files->insert(w.file);
    } else if (!m_recentLineWrites.isEmpty()) {
        const QDateTime now = m_clock.now();
        QSet<QString> recent;
        bool allRecent = true;
        for (const LineWrite &w : m_recentLineWrites) {
            if (w.at.msecsTo(now) < kRecentWriteMs)
                recent.insert(w.file);
            else
                allRecent = false;
        }
        if (allRecent)
            files = recent;
    }
    m_recentLineWrites.clear();
    Perf::spanUntilIdle("planningRefresh");
    reindexVault(std::move(then), std::move(files));
    if (m_hooks.refreshEvents)
        m_hooks.refreshEvents();
}

void PlanningRefresh::reindexVault(Completion then, Files changedFiles)
{
    if (then)
        m_completions.append(std::move(then));
    if (m_running) {
        // The files of this request are dropped: the run that follows is a full one.
        m_wanted = true;
        return;
    }
    startRun(std::move(changedFiles));
}

void PlanningRefresh::startRun(Files files)
{
    m_running = true;
    m_runningCompletions = std::move(m_completions);
    m_completions.clear();
    const QList<Vault> roots = m_hooks.roots ? m_hooks.roots() : QList<Vault>();
    m_runRoots.clear();
    for (const Vault &v : roots)
        m_runRoots.append(v.root());
    const QString today = m_clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));
    const Builder builder = m_builder;
    QPointer<PlanningRefresh> self(this);
    m_queue.start([self, builder, roots, today, files] {
        IndexSnapshot snapshot = builder(roots, today, files);
        // Back to the main thread; dropped when the state is gone by then.
        QMetaObject::invokeMethod(
            self.data(),
            [self, snapshot = std::move(snapshot)]() mutable {
                if (self)
                    self->finishRun(std::move(snapshot));
            },
            Qt::QueuedConnection);
    });
}

void PlanningRefresh::finishRun(IndexSnapshot snapshot)
{
    std::vector<std::any> replaced;
    const int changed = apply(snapshot, replaced);
    m_publishedRoots = m_runRoots;
    Perf::spanUntilIdle("planningRefresh");
    if (m_hooks.afterPublish)
        m_hooks.afterPublish();
    const QList<Completion> completions = std::move(m_runningCompletions);
    m_runningCompletions.clear();
    // Cleared before the completions run, so that a completion asking for a refresh starts it now.
    m_running = false;
    emit published(changed);
    for (const Completion &c : completions)
        c();
    // The lists a publication replaces hold every note and task of the vault: freeing them is
    // work in proportion to the vault, left to the index thread (after this, each holds the last
    // reference), and so is the rest of the snapshot.
    m_queue.start([replaced = std::move(replaced), rest = std::move(snapshot)] {});
    if (m_wanted) {
        m_wanted = false;
        reindexVault();
    }
}

int PlanningRefresh::apply(const IndexSnapshot &s, std::vector<std::any> &replaced)
{
    m_results.templateCache.reset();
    PerfSpan span("indexPublish");
    int changed = 0;
    auto put = [&changed, &replaced](const auto &current, const auto &next, auto set) {
        if (current == next)
            return;
        replaced.emplace_back(current);
        set(next);
        ++changed;
    };
    // A task list equal to the one out but not the same list (over another build's store) is taken
    // quietly: the next build makes its lists over this one's, and only lists over the same store
    // generation compare without visiting every task.
    auto putTasks = [&put, &replaced](const auto &current, const auto &next, auto set) {
        if (current == next) {
            if (current.store() != next.store()) {
                replaced.emplace_back(current);
                set(next, TaskModel::Notice::none);
            }
            return;
        }
        put(current, next, [&set](const auto &v) { set(v, TaskModel::Notice::send); });
    };
    IndexResults &r = m_results;
    TaskModel &t = m_tasks;
    // The task lists all point into one store; the old one goes with the lists replaced below.
    replaced.emplace_back(t.all().store());
    put(r.eventNotes(), s.eventNotes, [&](const auto &v) { r.setEventNotes(v); });
    putTasks(t.all(), s.tasks, [&](const auto &v, auto n) { t.setAll(v, n); });
    // The snapshots of one queue are published in the order they were built, so a patch always
    // finds the notes it was made against.
    if (!s.notePatch) {
        if (r.notePlaces())
            replaced.emplace_back(*r.notePlaces());
        put(r.allNotes(), s.notes, [&](const auto &v) { r.setAllNotes(v, s.notePlaces); });
    } else if (!s.notePatch->isEmpty()) {
        r.patchAllNotes(*s.notePatch);
        ++changed;
    }
    put(r.noteEmojis(), s.emojis, [&](const auto &v) { r.setNoteEmojis(v); });
    put(r.notesWithoutTasks(), s.muted, [&](const auto &v) { r.setNotesWithoutTasks(v); });
    replaced.emplace_back(r.tagFiles());
    r.setTagFiles(s.tagFiles);
    put(r.mentionTags(), s.mentionTags, [&](const auto &v) { r.setMentionTags(v); });
    put(r.hashTags(), s.hashTags, [&](const auto &v) { r.setHashTags(v); });
    putTasks(t.tracked(), s.tracked, [&](const auto &v, auto n) { t.setTracked(v, n); });
    putTasks(t.today(), s.today, [&](const auto &v, auto n) { t.setToday(v, n); });
    putTasks(t.overdue(), s.overdue, [&](const auto &v, auto n) { t.setOverdue(v, n); });
    putTasks(t.inbox(), s.inbox, [&](const auto &v, auto n) { t.setInbox(v, n); });
    putTasks(t.allOpen(), s.open, [&](const auto &v, auto n) { t.setAllOpen(v, n); });
    t.moveTo(s.taskStore);
    m_taskChanges.add(s.changedTasks);
    span.setUnits(changed);
    return changed;
}

} // namespace mirvo
