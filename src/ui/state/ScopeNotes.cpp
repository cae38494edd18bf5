/*
 * Turns a browse scope into a list of notes and narrows such a list by name. The trash is read
 * from disk, while the other scopes that list notes filter or copy the index's list. Tags sort by
 * name; day, recent and trash put the newest first; folder, archive and templates keep the order
 * of the index. Tasks, recordings and the graph give an empty list.
 */
#include "ui/state/ScopeNotes.h"

#include "core/appstate/AppState.h"
#include "core/appstate/IndexResults.h"
#include "core/calendar/CalendarService.h"
#include "core/text/Text.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

void newestFirst(QList<NoteMeta> &notes)
{
    // Stable, so notes with equal times keep their order and the list does not jump.
    std::stable_sort(notes.begin(), notes.end(),
        [](const NoteMeta &a, const NoteMeta &b) { return a.modified > b.modified; });
}

QList<NoteMeta> underRelative(AppState &state, const QString &prefix)
{
    const Vault vault = state.vault();
    QList<NoteMeta> out;
    for (const NoteMeta &n : state.index().allNotes()) {
        // Callers pass a prefix that ends in a slash: "Archiv/" matches Archiv/a.md but not
        // Archive/a.md.
        if (vault.relativePath(n.url).startsWith(prefix))
            out.append(n);
    }
    return out;
}

QList<NoteMeta> trash(AppState &state)
{
    QList<NoteMeta> out;
    const QDir dir(state.vault().root() + QStringLiteral("/.trash"));
    // Lists only files directly in the directory, not in subfolders. A missing directory gives an
    // empty list.
    const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.md") }, QDir::Files);
    for (const QFileInfo &info : files) {
        NoteMeta n;
        n.url = info.absoluteFilePath();
        // Cuts only the last suffix: "v1.2.md" becomes "v1.2".
        n.name = info.completeBaseName();
        n.modified = info.lastModified();
        out.append(n);
    }
    newestFirst(out);
    return out;
}

} // namespace

QList<NoteMeta> ScopeNotes::notes(AppState &state, const BrowseScope &scope)
{
    const QList<NoteMeta> &all = state.index().allNotes();
    QList<NoteMeta> out;
    switch (scope.kind()) {
    case BrowseScope::Kind::folder: {
        // The added slash keeps siblings out: the folder /v/Work takes /v/Work/a.md and
        // /v/Work/x/b.md but not /v/Workshop/c.md. Both sides are cleaned, so that a doubled slash
        // does not spoil the comparison.
        const QString folder = QDir::cleanPath(scope.text()) + u'/';
        for (const NoteMeta &n : all) {
            if (QDir::cleanPath(n.url).startsWith(folder))
                out.append(n);
        }
        return out;
    }
    case BrowseScope::Kind::tag: {
        // An unknown tag gives an empty set and so an empty list.
        const QSet<QString> files = state.index().tagFiles().value(scope.text());
        for (const NoteMeta &n : all) {
            if (files.contains(n.url))
                out.append(n);
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(out.begin(), out.end(),
            [&](const NoteMeta &a, const NoteMeta &b) { return collator.compare(a.name, b.name) < 0; });
        return out;
    }
    case BrowseScope::Kind::day: {
        const QDateTime when = scope.when();
        const QString iso = CalendarService::formatDate(when.date());
        const QString shortForm = CalendarService::displayFormat("ddMMyyyy", when);
        for (const NoteMeta &n : all) {
            // Any one of the three matches is enough: the exact date as name, the short date
            // somewhere in the name, or a change on that local day. An empty short form must be
            // skipped, because every name contains the empty string.
            if (n.name == iso || (!shortForm.isEmpty() && n.name.contains(shortForm))
                || n.modified.toLocalTime().date() == when.toLocalTime().date())
                out.append(n);
        }
        newestFirst(out);
        return out;
    }
    case BrowseScope::Kind::recent:
        out = all;
        newestFirst(out);
        return out;
    case BrowseScope::Kind::archive:
        return underRelative(state, QStringLiteral("Archiv/"));
    case BrowseScope::Kind::templates:
        return underRelative(state, QStringLiteral("Templates/"));
    case BrowseScope::Kind::trash:
        return trash(state);
    case BrowseScope::Kind::tasks:
    case BrowseScope::Kind::recordings:
    case BrowseScope::Kind::graph:
        break;
    }
    return out;
}

QList<NoteMeta> ScopeNotes::filtered(const QList<NoteMeta> &notes, const QString &search)
{
    const QString needle = trimBlanks(search.toLower());
    // A search of blanks alone counts as no search and leaves the list whole.
    if (needle.isEmpty())
        return notes;
    QList<NoteMeta> out;
    for (const NoteMeta &n : notes) {
        if (n.name.toLower().contains(needle))
            out.append(n);
    }
    return out;
}

} // namespace mirvo
