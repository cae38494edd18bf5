#include "core/appstate/TaskBulk.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/Text.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>

namespace mirvo {

TaskBulk::TaskBulk(StateContext &context, TaskLineEdits &edits)
    : m_context(context)
    , m_edits(edits)
{ }

bool TaskBulk::isOpenNote(const QString &file) const
{
    const auto &opened = m_context.note().openedFile();
    return opened && NoteFile::standardized(*opened) == NoteFile::standardized(file);
}

namespace {

// The task's line among the lines: its own index while that line still reads as expected and is
// not claimed, else the first unclaimed line that does; -1 when there is none. The line found is
// claimed, so that identical lines go to identical tasks one by one.
qsizetype claimLine(const QStringList &lines, qsizetype index, const QString &text, QSet<qsizetype> &claimed)
{
    qsizetype at = -1;
    if (index >= 0 && index < lines.size() && lines[index] == text && !claimed.contains(index)) {
        at = index;
    } else {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!claimed.contains(i) && lines[i] == text) {
                at = i;
                break;
            }
        }
    }
    if (at >= 0)
        claimed.insert(at);
    return at;
}

QString withoutLines(const QStringList &lines, const QSet<qsizetype> &deletions)
{
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!deletions.contains(i))
            out.append(lines[i]);
    }
    return out.join(u'\n');
}

void eventNotRemoved(TaskLineEdits::BulkResult &result, const VaultTask &task, const QString &error)
{
    result.failedEvents.append(task.displayTitle());
    if (result.eventError.isEmpty())
        result.eventError = error;
}

} // namespace

// Task notes go through the single-task writer, one after the other: their status is a frontmatter
// key, and a deletion trashes the whole note once its event is gone.
void TaskBulk::applyToTaskNotes(const QList<const BulkItem *> &pairs, BulkResult &result,
    QList<std::pair<QString, TaskStatus>> &retitles, QSet<QString> &written)
{
    for (const BulkItem *item : pairs) {
        const VaultTask &task = item->task;
        if (task.source != VaultTask::Source::frontmatter)
            continue;
        if (!item->action.status) {
            // A note whose event stays is kept, marker and all.
            if (const auto error = task.eventID ? m_edits.removeEvent(*task.eventID) : std::nullopt) {
                eventNotRemoved(result, task, *error);
                ++result.skipped;
                continue;
            }
            m_context.trashFile(task.file);
            // The trash says why it failed; the note that is still there is not counted as gone.
            if (QFileInfo::exists(task.file)) {
                ++result.skipped;
                result.failedFiles.append(QFileInfo(task.file).fileName());
                continue;
            }
            ++result.deleted;
            written.insert(task.file);
            continue;
        }
        const TaskStatus s = *item->action.status;
        if (s == task.status)
            continue;
        const bool drop = m_edits.dropsEvent(s) && task.eventID;
        const Result<std::optional<QString>> status = m_edits.writeStatus(task, s, drop);
        if (!status.ok()) {
            ++result.skipped;
            continue;
        }
        const std::optional<QString> &removalError = status.value();
        if (removalError)
            eventNotRemoved(result, task, *removalError);
        else if (task.eventID && !drop)
            retitles.append({ *task.eventID, s });
        ++result.changed;
        written.insert(task.file);
    }
}

// The open note, when one of the written files and without edits of its own, shows what was
// written.
void TaskBulk::showWrittenOpenNote(const QSet<QString> &written)
{
    OpenNote &note = m_context.note();
    if (note.openedFile() && !note.isDirty()) {
        for (const QString &file : written) {
            if (!isOpenNote(file))
                continue;
            if (const auto text = NoteFile::read(file)) {
                note.adoptWrittenText(*text);
                note.loadIntoEditor(*text);
            }
            break;
        }
    }
}

TaskBulk::BulkResult TaskBulk::apply(const QList<BulkItem> &items)
{
    BulkResult result;
    if (items.isEmpty())
        return result;

    std::map<QString, QList<const BulkItem *>> byFile;
    QStringList order;
    for (const BulkItem &item : items) {
        if (!byFile.count(item.task.file))
            order.append(item.task.file);
        byFile[item.task.file].append(&item);
    }

    QList<std::pair<QString, TaskStatus>> retitles;
    QSet<QString> written;
    // Per note, the lines whose event is to go. Their markers (or, for a deletion, the lines
    // themselves) go once the events are gone, as for a single task.
    QList<std::pair<QString, QList<Unlink>>> unlinks;

    for (const QString &file : order) {
        const QList<const BulkItem *> &pairs = byFile[file];
        const QString name = QFileInfo(file).fileName();

        // The note's lines are claimed against the text as read, and the changes are made again on
        // that text should another program save the note before it is replaced.
        int changed = 0, deleted = 0, skipped = 0;
        QList<Unlink> fileUnlinks;
        QList<std::pair<QString, TaskStatus>> fileRetitles;
        bool unreadable = false;
        bool hasLineChanges = false;

        // Task notes first go through the writer on their own.
        applyToTaskNotes(pairs, result, retitles, written);

        // Unsaved edits of the note reach the file first, so that the lines change in the user's
        // text and the editor takes the result instead of saving its older text over it.
        m_context.note().saveBeforeRewrite(file);
        const auto rewrite = NoteRewrite::apply(file, [&](const std::optional<QString> &current) {
            changed = deleted = skipped = 0;
            fileUnlinks.clear();
            fileRetitles.clear();
            unreadable = !current;
            hasLineChanges = false;
            if (!current)
                return std::optional<QString>();
            QStringList lines = current->split(u'\n');
            QSet<qsizetype> deletions;
            QSet<qsizetype> claimed;
            bool replaced = false;
            for (const BulkItem *item : pairs) {
                const VaultTask &task = item->task;
                if (task.source != VaultTask::Source::line)
                    continue;
                const qsizetype at = claimLine(lines, task.lineIndex, task.rawLine, claimed);
                if (at < 0) {
                    ++skipped;
                    continue;
                }
                if (!item->action.status) {
                    if (task.eventID) {
                        fileUnlinks.append({ item, at, task.rawLine });
                    } else {
                        deletions.insert(at);
                        ++deleted;
                    }
                    continue;
                }
                const TaskStatus s = *item->action.status;
                if (s == task.status)
                    continue;
                const bool drop = m_edits.dropsEvent(s) && task.eventID;
                lines[at] = withLineEndingOf(lines[at], TaskLineEdits::statusLine(task, s, false));
                replaced = true;
                if (drop)
                    fileUnlinks.append({ item, at, lines[at] });
                else if (task.eventID)
                    fileRetitles.append({ *task.eventID, s });
                ++changed;
            }
            if (!replaced && deletions.isEmpty())
                return std::optional<QString>();
            hasLineChanges = true;
            // The lines still to be unlinked stand further up once the deleted lines are out.
            for (Unlink &u : fileUnlinks)
                u.at -= std::count_if(
                    deletions.cbegin(), deletions.cend(), [&](qsizetype d) { return d < u.at; });
            return std::optional(withoutLines(lines, deletions));
        });

        const int linePairs = int(std::count_if(pairs.begin(), pairs.end(),
            [](const BulkItem *item) { return item->task.source == VaultTask::Source::line; }));
        if (unreadable || (rewrite.error && !hasLineChanges)) {
            if (linePairs > 0) {
                result.failedFiles.append(name);
                result.skipped += linePairs;
            }
            continue;
        }
        result.skipped += skipped;
        const int waitingDeletions = int(std::count_if(fileUnlinks.cbegin(), fileUnlinks.cend(),
            [](const Unlink &u) { return !u.item->action.status; }));
        if (rewrite.error) {
            result.failedFiles.append(name);
            result.skipped += changed + deleted + waitingDeletions;
            continue;
        }
        result.changed += changed;
        result.deleted += deleted;
        retitles += fileRetitles;
        if (!fileUnlinks.isEmpty())
            unlinks.append({ file, fileUnlinks });
        if (rewrite.written) {
            m_context.watcherPause().noteWrite(file);
            written.insert(file);
        }
    }

    for (const auto &[file, fileUnlinks] : unlinks) {
        if (unlinkRemoved(file, fileUnlinks, result))
            written.insert(file);
    }
    for (const auto &[id, status] : retitles)
        m_edits.syncEventTitle(id, status);
    // A removal that failed is said, never passed over: which tasks, and why.
    if (!result.failedEvents.isEmpty()) {
        m_context.status().setText(L("Delete event failed: %@",
            result.failedEvents.join(QStringLiteral(", ")) + QStringLiteral(": ") + result.eventError));
    }

    showWrittenOpenNote(written);
    m_context.refreshPlanning();
    return result;
}

bool TaskBulk::unlinkRemoved(const QString &file, const QList<Unlink> &unlinks, BulkResult &result)
{
    QList<Unlink> gone;
    for (const Unlink &u : unlinks) {
        if (const auto error = m_edits.removeEvent(*u.item->task.eventID)) {
            eventNotRemoved(result, u.item->task, *error);
            // A line to be deleted stays with its marker.
            if (!u.item->action.status)
                ++result.skipped;
            continue;
        }
        gone.append(u);
    }
    if (gone.isEmpty())
        return false;
    int deleted = 0;
    const auto rewrite = NoteRewrite::apply(file, [&](const std::optional<QString> &current) {
        deleted = 0;
        if (!current)
            return std::optional<QString>();
        QStringList lines = current->split(u'\n');
        QSet<qsizetype> claimed;
        QSet<qsizetype> deletions;
        bool replaced = false;
        for (const Unlink &u : gone) {
            // A line changed meanwhile by another program is left as it is.
            const qsizetype at = claimLine(lines, u.at, u.line, claimed);
            if (at < 0)
                continue;
            if (const auto &status = u.item->action.status) {
                lines[at]
                    = withLineEndingOf(lines[at], TaskLineEdits::statusLine(u.item->task, *status, true));
                replaced = true;
            } else {
                deletions.insert(at);
                ++deleted;
            }
        }
        if (!replaced && deletions.isEmpty())
            return std::optional<QString>();
        return std::optional(withoutLines(lines, deletions));
    });
    const int deletions = int(
        std::count_if(gone.cbegin(), gone.cend(), [](const Unlink &u) { return !u.item->action.status; }));
    if (rewrite.error) {
        // The events are gone; a marker left behind names no event and is dropped by the next
        // calendar pull, but a line to be deleted was not.
        result.failedFiles.append(QFileInfo(file).fileName());
        result.skipped += deletions;
        return false;
    }
    result.deleted += deleted;
    result.skipped += deletions - deleted;
    if (!rewrite.written)
        return false;
    m_context.watcherPause().noteWrite(file);
    return true;
}

} // namespace mirvo
