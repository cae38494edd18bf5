#include "core/appstate/IndexTaskLists.h"

#include "core/text/Text.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace mirvo {

namespace {

using Ref = IndexTaskLists::Ref;

// Which lists a task goes to, read from its fields. Whether a line repeats a task note is known
// only once every task note is, so the first pass marks the lines that may.
enum Mark : std::uint8_t {
    openMark = 1,
    inboxMark = 2,
    todayMark = 4,
    overdueMark = 8,
    trackedMark = 16,
    mayRepeatMark = 32
};

std::uint8_t markOf(const NoteTasks &tasks, qsizetype i, QStringView today)
{
    std::uint8_t m = 0;
    if (tasks.source(i) == VaultTask::Source::line && tasks.titleStartsWith(i, QLatin1StringView("[[")))
        m |= mayRepeatMark;
    if (tasks.hasEventID(i))
        m |= trackedMark;
    if (!tasks.isOpen(i))
        return m;
    m |= openMark;
    // Dates compare as their "yyyy-MM-dd" texts.
    if (!tasks.hasDate(i)) {
        m |= inboxMark;
    } else if (const int order = tasks.compareDate(i, today); order == 0) {
        m |= todayMark;
    } else if (order < 0) {
        m |= overdueMark;
    }
    return m;
}

// Appends the places of one note's tasks to the lists their marks name; the tracked tasks only
// when asked to.
void append(IndexTaskLists &out, std::uint32_t entry, const NoteTasks &tasks, const std::uint8_t *marks,
    const QSet<QString> &taskNotes, bool withTracked)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const Ref ref { entry, std::uint32_t(i) };
        const std::uint8_t m = marks[i];
        if (!(m & mayRepeatMark) || !IndexTaskLists::repeatsATaskNote(tasks.title(i), taskNotes))
            out.all.append(ref);
        if (withTracked && (m & trackedMark))
            out.tracked.insert(*tasks.eventID(i), ref);
        if (!(m & openMark))
            continue;
        out.open.append(ref);
        if (m & inboxMark)
            out.inbox.append(ref);
        else if (m & todayMark)
            out.today.append(ref);
        else if (m & overdueMark)
            out.overdue.append(ref);
    }
}

QSet<QString> taskNotesOf(const NoteTasks &tasks)
{
    QSet<QString> names;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks.source(i) == VaultTask::Source::frontmatter)
            names.insert(IndexTaskLists::taskNoteName(tasks.file(i)));
    }
    return names;
}

TrackedTasks::Refs trackedOf(const QList<NoteEntryPtr> &entries)
{
    TrackedTasks::Refs refs;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const NoteTasks &tasks = entries.at(e)->tasks;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (tasks.hasEventID(i))
                refs.insert(*tasks.eventID(i), Ref { std::uint32_t(e), std::uint32_t(i) });
        }
    }
    return refs;
}

// The list with the places of the changed notes replaced by `fresh`, their places now (both in
// entry order). A list the change does not reach is handed back as it is, shared.
QList<Ref> spliced(const QList<Ref> &old, const QList<Ref> &fresh, const QList<qsizetype> &changed)
{
    struct Cut
    {
        const Ref *from, *to; // the old places of the note
        const Ref *freshFrom, *freshTo; // its places now
    };
    QVarLengthArray<Cut, 16> cuts;
    const Ref *const oldEnd = old.constData() + old.size();
    const Ref *const freshEnd = fresh.constData() + fresh.size();
    const Ref *at = old.constData();
    const Ref *freshAt = fresh.constData();
    qsizetype size = old.size() + fresh.size();
    bool reached = !fresh.isEmpty();
    for (const qsizetype e : changed) {
        const auto before = [e](const Ref &r) { return r.entry < std::uint32_t(e); };
        const auto upTo = [e](const Ref &r) { return r.entry <= std::uint32_t(e); };
        Cut cut;
        cut.from = std::partition_point(at, oldEnd, before);
        cut.to = std::partition_point(cut.from, oldEnd, upTo);
        cut.freshFrom = freshAt;
        cut.freshTo = std::partition_point(freshAt, freshEnd, upTo);
        reached = reached || cut.from != cut.to;
        size -= cut.to - cut.from;
        cuts.append(cut);
        at = cut.to;
        freshAt = cut.freshTo;
    }
    if (!reached)
        return old;
    QList<Ref> out(size);
    Ref *into = out.data();
    at = old.constData();
    for (const Cut &cut : std::as_const(cuts)) {
        into = std::copy(at, cut.from, into);
        into = std::copy(cut.freshFrom, cut.freshTo, into);
        at = cut.to;
    }
    std::copy(at, oldEnd, into);
    return out;
}

} // namespace

QString IndexTaskLists::taskNoteName(const QString &file)
{
    return QFileInfo(file).completeBaseName();
}

bool IndexTaskLists::repeatsATaskNote(const QString &title, const QSet<QString> &taskNotes)
{
    if (taskNotes.isEmpty())
        return false;
    const auto linked = VaultTask::linkedNoteName(title);
    return linked && taskNotes.contains(*linked) && trimBlanks(VaultTask::displayTitle(title)) == *linked;
}

IndexTaskLists IndexTaskLists::of(
    const QList<NoteEntryPtr> &entries, const QString &today, qsizetype tasksPerRun)
{
    // The notes are cut into runs, a large vault's on several threads: each run marks its tasks,
    // then, once every task note is known, puts them into lists of its own, which are joined in
    // the runs' order, so the lists are the same on any number of threads.
    qsizetype all = 0;
    for (const NoteEntryPtr &e : entries)
        all += e->tasks.size();
    const qsizetype runs = std::clamp<qsizetype>(all / std::max<qsizetype>(tasksPerRun, 1), 1, 4);
    struct Run
    {
        qsizetype from = 0, to = 0; // entries
        // Every list is sized once from a count first: the slack of lists grown by doubling (and
        // the copies made while they grow) would cost more than the counting. The marks of the
        // first pass spare the second reading the fields.
        std::vector<std::uint8_t> marks;
        qsizetype tracked = 0, open = 0, inbox = 0, dueToday = 0, overdue = 0;
        IndexTaskLists lists;
        QList<std::pair<QString, Ref>> trackedInOrder;
    };
    std::vector<Run> parts(static_cast<size_t>(runs));
    const qsizetype share = (entries.size() + runs - 1) / runs;
    for (qsizetype r = 0; r < runs; ++r) {
        parts[size_t(r)].from = std::min(entries.size(), r * share);
        parts[size_t(r)].to = std::min(entries.size(), (r + 1) * share);
    }
    const auto onRuns = [&](const auto &work) {
        std::vector<std::thread> helpers;
        for (size_t r = 1; r < parts.size(); ++r)
            helpers.emplace_back([&work, &run = parts[r]] { work(run); });
        work(parts[0]);
        for (std::thread &h : helpers)
            h.join();
    };
    onRuns([&](Run &run) {
        qsizetype tasksOfRun = 0;
        for (qsizetype e = run.from; e < run.to; ++e)
            tasksOfRun += entries.at(e)->tasks.size();
        run.marks.reserve(size_t(tasksOfRun));
        for (qsizetype e = run.from; e < run.to; ++e) {
            const NoteTasks &tasks = entries.at(e)->tasks;
            for (qsizetype i = 0; i < tasks.size(); ++i) {
                const std::uint8_t m = markOf(tasks, i, today);
                run.marks.push_back(m);
                run.tracked += (m & trackedMark) ? 1 : 0;
                run.open += (m & openMark) ? 1 : 0;
                run.inbox += (m & inboxMark) ? 1 : 0;
                run.dueToday += (m & todayMark) ? 1 : 0;
                run.overdue += (m & overdueMark) ? 1 : 0;
                if (tasks.source(i) == VaultTask::Source::frontmatter)
                    run.lists.taskNotes.insert(taskNoteName(tasks.file(i)));
            }
        }
    });
    IndexTaskLists out;
    for (Run &run : parts)
        out.taskNotes.unite(run.lists.taskNotes);
    onRuns([&](Run &run) {
        IndexTaskLists &lists = run.lists;
        lists.all.reserve(run.marks.size());
        lists.open.reserve(run.open);
        lists.inbox.reserve(run.inbox);
        lists.today.reserve(run.dueToday);
        lists.overdue.reserve(run.overdue);
        run.trackedInOrder.reserve(run.tracked);
        size_t k = 0;
        for (qsizetype e = run.from; e < run.to; ++e) {
            const NoteTasks &tasks = entries.at(e)->tasks;
            append(lists, std::uint32_t(e), tasks, run.marks.data() + k, out.taskNotes, false);
            for (qsizetype i = 0; i < tasks.size(); ++i)
                if (run.marks[k + size_t(i)] & trackedMark)
                    run.trackedInOrder.append(
                        { *tasks.eventID(i), Ref { std::uint32_t(e), std::uint32_t(i) } });
            k += size_t(tasks.size());
        }
    });
    const auto join = [&](QList<Ref> IndexTaskLists::*list) {
        if (parts.size() == 1) {
            out.*list = std::move(parts.front().lists.*list);
            return;
        }
        qsizetype size = 0;
        for (const Run &run : parts)
            size += (run.lists.*list).size();
        (out.*list).reserve(size);
        for (Run &run : parts) {
            (out.*list).append(run.lists.*list);
            run.lists.*list = {};
        }
    };
    join(&IndexTaskLists::all);
    join(&IndexTaskLists::open);
    join(&IndexTaskLists::inbox);
    join(&IndexTaskLists::today);
    join(&IndexTaskLists::overdue);
    qsizetype tracked = 0;
    for (const Run &run : parts)
        tracked += run.tracked;
    out.tracked.reserve(tracked);
    // The last task carrying an identifier wins.
    for (const Run &run : parts)
        for (const auto &[id, ref] : run.trackedInOrder)
            out.tracked.insert(id, ref);
    return out;
}

std::optional<IndexTaskLists> IndexTaskLists::patched(const IndexTaskLists &last,
    const QList<NoteEntryPtr> &lastEntries, const QList<NoteEntryPtr> &entries,
    const QList<qsizetype> &changed, const QString &today)
{
    IndexTaskLists fresh;
    std::vector<std::uint8_t> marks;
    for (const qsizetype e : changed) {
        const NoteTasks &before = lastEntries.at(e)->tasks;
        const NoteTasks &now = entries.at(e)->tasks;
        if (taskNotesOf(before) != taskNotesOf(now))
            return std::nullopt;
        marks.resize(size_t(now.size()));
        for (qsizetype i = 0; i < now.size(); ++i)
            marks[size_t(i)] = markOf(now, i, today);
        append(fresh, std::uint32_t(e), now, marks.data(), last.taskNotes, false);
    }

    IndexTaskLists out;
    out.taskNotes = last.taskNotes;
    out.all = spliced(last.all, fresh.all, changed);
    out.open = spliced(last.open, fresh.open, changed);
    out.inbox = spliced(last.inbox, fresh.inbox, changed);
    out.today = spliced(last.today, fresh.today, changed);
    out.overdue = spliced(last.overdue, fresh.overdue, changed);

    // The last task carrying an identifier wins. A changed note takes an identifier over unless a
    // later note carries it too; one it no longer carries goes back to an earlier carrier, which
    // only a look at every note finds.
    out.tracked = last.tracked;
    for (const qsizetype e : changed) {
        const NoteTasks &before = lastEntries.at(e)->tasks;
        const NoteTasks &now = entries.at(e)->tasks;
        QHash<QString, std::uint32_t> carriers;
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (now.hasEventID(i))
                carriers.insert(*now.eventID(i), std::uint32_t(i));
        }
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (!before.hasEventID(i))
                continue;
            const QString id = *before.eventID(i);
            const auto owner = out.tracked.constFind(id);
            if (!carriers.contains(id) && owner != out.tracked.cend() && owner->entry == std::uint32_t(e)) {
                out.tracked = trackedOf(entries);
                return out;
            }
        }
        for (auto it = carriers.cbegin(); it != carriers.cend(); ++it) {
            const Ref ref { std::uint32_t(e), it.value() };
            const auto owner = out.tracked.constFind(it.key());
            if (owner == out.tracked.cend() || (owner->entry <= ref.entry && *owner != ref))
                out.tracked.insert(it.key(), ref);
        }
    }
    return out;
}

} // namespace mirvo
