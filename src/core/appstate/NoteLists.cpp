/*
 * Turns a sidebar scope into a list of notes by filtering what the index holds. Folder, archive
 * and template scopes share one prefix test on vault-relative paths and keep the index's order. A
 * tag's notes are sorted by name, those of a day or the recent scope by modification time, and the
 * trash is left to ArchiveTrash.
 */
#include "core/appstate/NoteLists.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/StateContext.h"
#include "core/calendar/CalendarService.h"
#include "core/vault/Vault.h"

#include <QCollator>

#include <algorithm>

namespace mirvo {

namespace {

void newestFirst(QList<NoteMeta> &notes)
{
    // Stable, so notes with equal times keep the index's order and the list does not jump between
    // calls.
    std::stable_sort(notes.begin(), notes.end(),
        [](const NoteMeta &a, const NoteMeta &b) { return a.modified > b.modified; });
}

} // namespace

NoteLists::NoteLists(StateContext &context, ArchiveTrash &archive, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_archive(archive)
{ }

QList<NoteMeta> NoteLists::underPrefix(const QString &prefix) const
{
    const Vault vault = m_context.vault();
    QList<NoteMeta> out;
    for (const NoteMeta &note : m_context.index().allNotes()) {
        if (vault.relativePath(note.url).startsWith(prefix))
            out.append(note);
    }
    return out;
}

QList<NoteMeta> NoteLists::notes(const BrowseScope &scope) const
{
    // The index's list is only read here; each branch that sorts does so on its own list.
    const QList<NoteMeta> &all = m_context.index().allNotes();
    switch (scope.kind()) {
    case BrowseScope::Kind::folder:
        // The slash ends the folder name: "Work/" matches "Work/a.md" but not "Workshop/a.md".
        return underPrefix(m_context.vault().relativePath(scope.text()) + u'/');
    case BrowseScope::Kind::tag: {
        // A tag without an entry gives an empty set and so an empty list.
        const QSet<QString> files = m_context.index().tagFiles().value(scope.text());
        QList<NoteMeta> out;
        for (const NoteMeta &note : all) {
            if (files.contains(note.url))
                out.append(note);
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(out.begin(), out.end(),
            [&](const NoteMeta &a, const NoteMeta &b) { return collator.compare(a.name, b.name) < 0; });
        return out;
    }
    case BrowseScope::Kind::day: {
        const QDateTime when = scope.when();
        const QString stored = CalendarService::formatDate(when);
        const QString shown = CalendarService::displayDay(when);
        const QDate day = when.toLocalTime().date();
        QList<NoteMeta> out;
        for (const NoteMeta &note : all) {
            // One match is enough. An empty display day is ruled out because every name contains
            // the empty string. Days are compared in local time: a note modified at 23:30 UTC
            // belongs to the next day at UTC+2.
            if (note.name == stored || (!shown.isEmpty() && note.name.contains(shown))
                || note.modified.toLocalTime().date() == day)
                out.append(note);
        }
        newestFirst(out);
        return out;
    }
    case BrowseScope::Kind::recent: {
        QList<NoteMeta> out = all;
        newestFirst(out);
        return out;
    }
    case BrowseScope::Kind::archive:
        return underPrefix(QString::fromLatin1(ArchiveTrash::kArchiveFolder) + u'/');
    case BrowseScope::Kind::templates:
        return underPrefix(QString::fromLatin1(ArchiveTrash::kTemplatesFolder) + u'/');
    case BrowseScope::Kind::trash:
        return m_archive.trashNotes();
    // These scopes show no notes, so they fall through to the empty list.
    case BrowseScope::Kind::tasks:
    case BrowseScope::Kind::recordings:
    case BrowseScope::Kind::graph:
        break;
    }
    return {};
}

} // namespace mirvo
