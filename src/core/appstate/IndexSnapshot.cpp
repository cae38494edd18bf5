#include "core/appstate/IndexSnapshot.h"

#include "core/appstate/NoteFile.h"
#include "core/text/Text.h"
#include "core/vault/VaultFileCache.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {
VaultIndex indexOf(const Vault &vault, const std::optional<QSet<QString>> &changedFiles)
{
    if (!changedFiles)
        return vault.buildIndex();
    const QString prefix = VaultFileCache::standardized(vault.root()) + u'/';
    QSet<QString> mine;
    for (const QString &file : *changedFiles) {
        if (NoteFile::standardized(file).startsWith(prefix))
            mine.insert(file);
    }
    if (!mine.isEmpty()) {
        if (auto patched = vault.buildIndex(mine))
            return std::move(*patched);
        return vault.buildIndex();
    }
    if (auto cached = VaultFileCache::snapshot(vault.root()).index)
        return std::move(*cached);
    return vault.buildIndex();
}
} // namespace

IndexSnapshot IndexSnapshot::build(
    const QList<Vault> &roots, const QString &today, const std::optional<QSet<QString>> &changedFiles)
{
    IndexSnapshot s;
    QList<VaultTask> allTasks;
    QList<NoteMeta> allNotes;
    QHash<QString, int> mentions;
    QHash<QString, int> hashtags;
    for (const Vault &vault : roots) {
        const VaultIndex index = indexOf(vault, changedFiles);
        allTasks.append(index.tasks);
        allNotes.append(index.notes);
        for (auto it = index.eventNotes.cbegin(); it != index.eventNotes.cend(); ++it) {
            if (!s.eventNotes.contains(it.key()))
                s.eventNotes.insert(it.key(), it.value());
        }
        for (auto it = index.mentions.cbegin(); it != index.mentions.cend(); ++it)
            mentions[it.key()] += it.value();
        for (auto it = index.hashtags.cbegin(); it != index.hashtags.cend(); ++it)
            hashtags[it.key()] += it.value();
        for (auto it = index.tagFiles.cbegin(); it != index.tagFiles.cend(); ++it)
            s.tagFiles[it.key()].unite(it.value());
    }

    s.tasks = withoutDuplicatedNoteLinks(allTasks);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(allNotes.begin(), allNotes.end(),
        [&](const NoteMeta &a, const NoteMeta &b) { return collator.compare(a.name, b.name) < 0; });
    s.notes = std::move(allNotes);
    for (const NoteMeta &note : s.notes) {
        if (note.emoji)
            s.emojis.insert(note.url, *note.emoji);
        if (!note.tasksEnabled)
            s.muted.insert(note.url);
    }
    s.mentionTags = sortedTags(mentions);
    s.hashTags = sortedTags(hashtags);

    // Dates compare as their "yyyy-MM-dd" texts.
    for (const VaultTask &task : allTasks) {
        if (task.eventID)
            s.tracked.insert(*task.eventID, task);
        if (!task.isOpen())
            continue;
        s.open.append(task);
        if (!task.date)
            s.inbox.append(task);
        else if (*task.date == today)
            s.today.append(task);
        else if (*task.date < today)
            s.overdue.append(task);
    }
    return s;
}

QList<VaultTask> IndexSnapshot::withoutDuplicatedNoteLinks(const QList<VaultTask> &tasks)
{
    QSet<QString> taskNotes;
    for (const VaultTask &t : tasks) {
        if (t.source == VaultTask::Source::frontmatter)
            taskNotes.insert(QFileInfo(t.file).completeBaseName());
    }
    if (taskNotes.isEmpty())
        return tasks;
    QList<VaultTask> out;
    out.reserve(tasks.size());
    for (const VaultTask &t : tasks) {
        if (t.source == VaultTask::Source::line) {
            const auto linked = t.linkedNoteName();
            if (linked && taskNotes.contains(*linked)
                && trimBlanks(VaultTask::displayTitle(t.title)) == *linked)
                continue;
        }
        out.append(t);
    }
    return out;
}

QList<TagCount> IndexSnapshot::sortedTags(const QHash<QString, int> &counts)
{
    QList<TagCount> out;
    out.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.append(TagCount { it.key(), it.value() });
    std::sort(out.begin(), out.end(), [](const TagCount &a, const TagCount &b) {
        return a.count != b.count ? a.count > b.count : a.tag < b.tag;
    });
    return out;
}

} // namespace mirvo
