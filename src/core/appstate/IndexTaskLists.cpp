#include "core/appstate/IndexTaskLists.h"

#include "core/text/Text.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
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

IndexTaskLists IndexTaskLists::of(const QList<NoteEntryPtr> &entries, const QString &today)
{
    IndexTaskLists out;
    qsizetype all = 0;
    for (const NoteEntryPtr &e : entries)
        all += e->tasks.size();
    // Every list is sized once from a count first: they hold every task of the vaults between
    // them, and the slack of lists grown by doubling (and the copies made while they grow) would
    // cost more than the counting. The marks of the first pass spare the second reading the fields.
    std::vector<std::uint8_t> marks(size_t(all), 0);
    qsizetype tracked = 0, open = 0, inbox = 0, dueToday = 0, overdue = 0;
    size_t k = 0;
    for (const NoteEntryPtr &e : entries) {
        const NoteTasks &tasks = e->tasks;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const std::uint8_t m = markOf(tasks, i, today);
            marks[k++] = m;
            tracked += (m & trackedMark) ? 1 : 0;
            open += (m & openMark) ? 1 : 0;
            inbox += (m & inboxMark) ? 1 : 0;
            dueToday += (m & todayMark) ? 1 : 0;
            overdue += (m & overdueMark) ? 1 : 0;
            if (tasks.source(i) == VaultTask::Source::frontmatter)
                out.taskNotes.insert(taskNoteName(tasks.file(i)));
        }
    }
    out.all.reserve(all);
    out.tracked.reserve(tracked);
    out.open.reserve(open);
    out.inbox.reserve(inbox);
    out.today.reserve(dueToday);
    out.overdue.reserve(overdue);
    k = 0;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const NoteTasks &tasks = entries.at(e)->tasks;
        append(out, std::uint32_t(e), tasks, marks.data() + k, out.taskNotes, true);
        k += size_t(tasks.size());
    }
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
