// The writing half of CalendarStore: creating, changing and removing events and occurrences.
#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/CalendarStoreEntries.h"
#include "platform/calendarstore/ChangeJournal.h"
#include "platform/calendarstore/LocalTime.h"
#include "platform/calendarstore/SeriesFile.h"
#include "platform/calendarstore/SeriesSplit.h"
#include "platform/calendarstore/SeriesWriter.h"
#include "platform/io/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {
// Keeps ASCII letters, digits, hyphens and underscores and turns every other UTF-16 unit into an
// underscore, so that no slash or dot of a UID gets into a file name: "a/b@c" becomes "a_b_c".
// Different UIDs can end up with the same name, also through the cut at 120; newFileName() then
// adds a number.
QString sanitized(const QString &uid)
{
    QString out;
    for (QChar c : uid)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return out.left(120);
}

// Why a file cannot be replaced, in German like every message of the store: Qt's own reason when
// the file or its folder refuses writes is English ("Existing file … is not writable"). Anything
// else keeps Qt's reason, which is the system's.
QString whyNotWritable(const QString &path, const QString &qtReason)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    int err = 0;
    // The file is asked first, then its folder, because a replacement is renamed into place and so
    // needs a writable folder too. A file that does not exist yet goes straight to the folder
    // check.
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        err = errno;
    else if (::access(folder.constData(), W_OK) != 0)
        err = errno;
    switch (err) {
    // Neither the file nor the folder refused, so the cause lies elsewhere and the caller's reason
    // is the only one there is.
    case 0:
        return qtReason;
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Schreibberechtigung");
    case EROFS:
        return QStringLiteral("Dateisystem nur lesbar");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

// Parses the file as it is on disk now, not the entry's series, which is null for a parked entry.
// save() and remove() edit this private copy, so an exception before the write leaves what the
// store holds in memory as it was. The result is never null.
std::unique_ptr<SeriesFile> readFresh(const QString &path, const QString &calendar, const QString &fileName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CalendarStoreError(QStringLiteral("Kalenderdatei nicht lesbar: %1").arg(path));
    auto file = SeriesFile::parse(f.readAll(), calendar, fileName);
    if (!file)
        throw CalendarStoreError(QStringLiteral("Kalenderdatei enthält keinen Termin: %1").arg(path));
    return file;
}

// What the caller changed is measured against the event as it was handed out; an event built by
// hand is measured against the file as it is now.
CalendarEvent baseOf(const CalendarEvent &event, const std::optional<CalendarEvent> &now)
{
    // The snapshot wins even when the file no longer has the occurrence; only an event without one
    // depends on now.
    if (event.asRead)
        return *event.asRead;
    if (!now)
        throw CalendarStoreError(QStringLiteral("Termin nicht gefunden: %1").arg(event.localIdentifier));
    return *now;
}

// The saved state becomes the one later saves of the same object are measured against.
void remember(CalendarEvent &event)
{
    // Cleared before the copy is made, so that the snapshot does not hold the previous snapshot,
    // and each further save does not lengthen a chain of them.
    event.asRead.reset();
    event.asRead = std::make_shared<const CalendarEvent>(event);
}

// libical only detaches the component on removal and leaves it to the caller to free. An Item that
// pointed to it must not be used for its component afterwards.
void removeComponent(icalcomponent *vcalendar, icalcomponent *c)
{
    icalcomponent_remove_component(vcalendar, c);
    icalcomponent_free(c);
}
} // namespace

void CalendarStore::requireAccess()
{
    // Comes before any lookup: save() and remove() fetch their folder and entry only after this
    // call, from the refreshed lists.
    refresh();
    if (m_access != Access::Granted)
        throw CalendarStoreError(QStringLiteral("Kein Zugriff auf den Kalenderordner %1").arg(m_root));
}

// Checks, writes, then takes the bytes into the store's lists. A failure throws before takeIn(),
// so the entry and the indexes keep describing the old file.
void CalendarStore::writeFile(std::size_t folder, const QString &fileName, const QByteArray &bytes)
{
    const QString path = m_folders[folder].path + u'/' + fileName;
    // An event file made read-only (by the user or a sync client) is not replaced behind its back.
    const QByteArray file = QFile::encodeName(path);
    // A rename asks only for write permission on the folder, so the file's own permission has to
    // be checked here. A new file fails the F_OK test and passes.
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        throw CalendarStoreError(QStringLiteral("Kalenderdatei nicht schreibbar: %1 (%2)")
                                     .arg(path, whyNotWritable(path, QString())));
    if (const auto error = AtomicWrite::write(path, bytes))
        throw CalendarStoreError(QStringLiteral("Kalenderdatei nicht schreibbar: %1 (%2)")
                                     .arg(path, whyNotWritable(path, *error)));
    takeIn(folder, fileName, bytes);
}

// Deletes the file first and touches the store's lists only when that worked. The entry is
// destroyed at the end, so callers must not use the pointer after this returns.
void CalendarStore::removeFile(FileEntry *entry)
{
    QFile f(entry->path);
    if (!f.remove())
        throw CalendarStoreError(
            QStringLiteral("Kalenderdatei nicht gelöscht: %1 (%2)").arg(entry->path, f.errorString()));
    m_journal->expectOwnChange(m_folders[entry->folder].encodedPath, QFile::encodeName(entry->fileName),
        ChangeJournal::OwnChange::Removed);
    // An empty value means the file must be gone when ownChangesStand() looks; a stamp means it
    // must be there with exactly that status.
    m_ownChanges.insert(entry->encodedPath, std::nullopt);
    // Needs the entry alive with its old summary, since both the UID list and the clash groups are
    // searched by that UID.
    unindexUid(entry);
    m_byPath.remove(entry->path);
    m_byEncodedPath.remove(entry->encodedPath);
    // m_files owns the entry, so this frees it. Whatever reads its path or UID has to stand above.
    std::erase_if(m_files, [entry](const std::unique_ptr<FileEntry> &e) { return e.get() == entry; });
}

void CalendarStore::takeIn(std::size_t folder, const QString &fileName, const QByteArray &bytes)
{
    // A store of a thousand blocks writes a thousand files in one planning pass: listing the
    // folder again after each would make the pass grow with the square of the blocks.
    const Folder &f = m_folders[folder];
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray encodedPath = f.encodedPath + '/' + name;
    FileEntry *e = m_byEncodedPath.value(encodedPath);
    std::unique_ptr<SeriesFile> series = SeriesFile::parse(bytes, f.info.identifier, fileName);
    struct stat st;
    // The entry can be updated in place only if the bytes parse, a regular file is there to take
    // the status from, and the old entry was not marked unreadable.
    if (!series || ::stat(encodedPath.constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || (e && e->unreadable)) {
        // Left to the next scan, which reads the file again.
        if (e)
            e->stamp.mtimeNs = -1;
        // Returning here also skips expectOwnChange() and m_ownChanges, so the write is not passed
        // off as one the store has already taken in.
        m_rescan = true;
        return;
    }
    if (e) {
        // Must happen before the summary is replaced: afterwards the entry would be looked for
        // under its new UID, and a stale pointer would stay in the list of the old one.
        unindexUid(e);
    } else {
        auto entry = std::make_unique<FileEntry>();
        e = entry.get();
        e->path = f.path + u'/' + fileName;
        e->encodedPath = encodedPath;
        e->fileName = fileName;
        e->folder = folder;
        // Keeps m_files in the store's order without sorting it again. The comparison reads folder
        // and encodedPath, so both are set before this.
        const auto at = std::upper_bound(m_files.begin(), m_files.end(), e,
            [](const FileEntry *a, const std::unique_ptr<FileEntry> &b) { return *a < *b; });
        // Only the owning pointer moves; the entry stays where it is, so e and the pointers in the
        // indexes remain valid.
        m_files.insert(at, std::move(entry));
        m_byPath.insert(e->path, e);
        m_byEncodedPath.insert(encodedPath, e);
    }
    e->stamp = FileStamp::of(st);
    e->series = std::move(series);
    e->parked = false;
    e->summary = FileSummary::of(e->series.get());
    // Follows the new summary, whose UID is the key the entry is filed under.
    indexUid(e);
    m_ownChanges.insert(encodedPath, e->stamp);
    m_journal->expectOwnChange(f.encodedPath, name, ChangeJournal::OwnChange::Replaced);
}

// Compares each file the store wrote or removed with the status noted then, and stops at the first
// that differs. With nothing noted the answer is true.
bool CalendarStore::ownChangesStand()
{
    // Another program may have replaced or removed the same file right after the store did: its
    // events are the same kind as the store's own, its result is not.
    bool stand = true;
    for (auto it = m_ownChanges.cbegin(); stand && it != m_ownChanges.cend(); ++it) {
        struct stat st;
        const bool there = ::stat(it.key().constData(), &st) == 0;
        // A removed file must be missing with ENOENT; another error, such as a folder that may not
        // be searched, does not prove it gone. errno is read only after stat() has failed.
        stand = *it ? there && FileStamp::of(st) == **it : !there && errno == ENOENT;
    }
    // Cleared whatever the answer, so each own change is checked once.
    m_ownChanges.clear();
    return stand;
}

// Files the entry under its UID, in the store's order among others with the same UID, then
// rebuilds that UID's clash groups. An entry without a UID is not indexed.
void CalendarStore::indexUid(FileEntry *entry)
{
    const QString &uid = entry->summary.uid;
    if (uid.isEmpty())
        return;
    QList<FileEntry *> &files = m_byUid[uid];
    const auto at = std::upper_bound(
        files.begin(), files.end(), entry, [](const FileEntry *a, const FileEntry *b) { return *a < *b; });
    files.insert(at, entry);
    relinkClashes(uid);
}

void CalendarStore::unindexUid(FileEntry *entry)
{
    const QString uid = entry->summary.uid;
    if (uid.isEmpty())
        return;
    const auto it = m_byUid.find(uid);
    if (it == m_byUid.end())
        return;
    it->removeOne(entry);
    // No empty list stays behind, so a UID found in m_byUid has at least one file.
    if (it->isEmpty())
        m_byUid.erase(it);
    relinkClashes(uid);
}

// Drops the groups of this UID and builds them again from m_byUid, so the UID list has to be up to
// date before the call.
void CalendarStore::relinkClashes(const QString &uid)
{
    const std::size_t before = m_uidClashes.size();
    // A group is recognised by its first entry's UID, which is why an entry leaving the index must
    // still be alive and unchanged here.
    std::erase_if(m_uidClashes,
        [&uid](const std::vector<FileEntry *> &clash) { return clash.front()->summary.uid == uid; });
    const auto files = m_byUid.constFind(uid);
    // Nothing is added when no file has the UID any more, or when one file has it and no group was
    // dropped. A new event with a fresh UID ends here, without a sort.
    if (files == m_byUid.cend() || (files->size() < 2 && m_uidClashes.size() == before))
        return;
    appendClashes(*files);
    sortClashes();
}

// Tries "X.ics", then "X-1.ics", "X-2.ics" and so on until a name is free. It asks the disk and
// not the index, so files the store does not list count as well.
QString CalendarStore::newFileName(const Folder &folder, const QString &uid) const
{
    const QString base = sanitized(uid);
    QString name = base + QStringLiteral(".ics");
    for (int i = 1; QFile::exists(folder.path + u'/' + name); ++i)
        name = base + QStringLiteral("-%1.ics").arg(i);
    return name;
}

// Takes one of five ways: a new file, a file without recurrence, one occurrence of a series, the
// whole series, or a split in two. The span matters only for a recurring file. In each way the
// event's own fields are assigned after the writes, so a failed write does not leave it with an
// identifier or date that was never saved.
void CalendarStore::save(CalendarEvent &event, CalendarSpan span)
{
    requireAccess();
    // An end equal to the start is accepted.
    if (!event.start.isValid() || !event.end.isValid() || event.end < event.start)
        throw CalendarStoreError(QStringLiteral("Termin ohne gültige Zeit"));

    if (event.localIdentifier.isEmpty()) {
        const Folder *folder = folderFor(event.calendarIdentifier);
        if (!folder)
            throw CalendarStoreError(
                QStringLiteral("Kalender nicht gefunden: %1").arg(event.calendarIdentifier));
        if (!folder->info.writable)
            throw CalendarStoreError(
                QStringLiteral("Kalender ist schreibgeschützt: %1").arg(folder->info.title));
        // Letters, digits and hyphens only, 36 characters, so sanitized() leaves it as it is and
        // the file is named after the UID.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString fileName = newFileName(*folder, uid);
        IcalComponentPtr vcal = SeriesWriter::newCalendar();
        SeriesWriter::addEvent(vcal.get(), event, uid);
        // The index comes from the pointer's distance to the start of m_folders, so folder must
        // point into that array and not to a copy.
        writeFile(std::size_t(folder - m_folders.data()), fileName, Ical::serialize(vcal.get()));
        event.localIdentifier = folder->info.identifier + u'/' + fileName;
        event.externalIdentifier = uid;
        // A new series is handed back as its first occurrence; a single event has no occurrence
        // date.
        event.occurrenceDate = event.recurrence ? event.start : QDateTime();
        event.detached = false;
        return remember(event);
    }

    FileEntry *entry = entryFor(event.localIdentifier);
    if (!entry)
        throw CalendarStoreError(QStringLiteral("Termin nicht gefunden: %1").arg(event.localIdentifier));
    const Folder &folder = m_folders[entry->folder];
    if (!folder.info.writable)
        throw CalendarStoreError(QStringLiteral("Kalender ist schreibgeschützt: %1").arg(folder.info.title));
    auto file = readFresh(entry->path, folder.info.identifier, entry->fileName);
    icalcomponent *vcal = file->calendar();
    const SeriesFile::Item *master = file->master();

    if (!file->isRecurring()) {
        const qint64 at = event.isOccurrence() ? event.occurrenceDate.toSecsSinceEpoch() : 0;
        // A file without a master holds only changed occurrences of a series, and the right one is
        // found by its original time. With a master the time is not looked at.
        const SeriesFile::Item *item = master ? master : file->overrideAt(at);
        if (!item)
            throw CalendarStoreError(QStringLiteral("Termin nicht gefunden: %1").arg(event.localIdentifier));
        const CalendarEvent original = baseOf(event,
            master ? file->first(LocalTime::systemZone()) : file->occurrenceAt(at, LocalTime::systemZone()));
        SeriesWriter::applyFields(vcal, item->component, event, &original, EventZone::forWriting());
        // Giving a single event a rule makes it a series here. An override gets no rule, as it
        // stands for one occurrence.
        if (master)
            SeriesWriter::applyRule(
                vcal, item->component, event.recurrence, original.recurrence, event.allDay);
        SeriesWriter::touch(item->component);
        writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
        event.occurrenceDate = master && event.recurrence ? event.start : event.occurrenceDate;
        return remember(event);
    }

    // The time the series gives the occurrence, not event.start, which the caller may have moved.
    // An event that is no occurrence means the first one.
    const qint64 occurrence
        = event.isOccurrence() ? event.occurrenceDate.toSecsSinceEpoch() : master->startUtc;
    CalendarEvent original = baseOf(event, file->occurrenceAt(occurrence, LocalTime::systemZone()));
    if (span == CalendarSpan::ThisEvent) {
        icalcomponent *target = nullptr;
        // An override that exists is changed in place; adding another would give the occurrence
        // two.
        if (const SeriesFile::Item *o = file->overrideAt(occurrence)) {
            target = o->component;
        } else {
            // Take a weekly series from 5 January whose occurrence of 19 January is only renamed:
            // start and original start are equal, so without clearing the latter the copy would
            // stay on 5 January.
            target = SeriesWriter::addOverride(vcal, *file, occurrence);
            original.start = QDateTime(); // the copy carries the master's times: always write them
        }
        SeriesWriter::applyFields(vcal, target, event, &original, SeriesWriter::timesZone(*file));
        SeriesWriter::touch(target);
        writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
        // Stays the original time even if the event was moved, so that the next save finds the
        // same override.
        event.occurrenceDate = QDateTime::fromSecsSinceEpoch(occurrence, LocalTime::systemZone());
        event.detached = true;
        return remember(event);
    }

    // Splitting here would leave an old series without occurrences, so the master itself is
    // changed.
    if (occurrence <= master->startUtc) {
        // From the first occurrence on is the whole series.
        SeriesWriter::applyFields(vcal, master->component, event, &original, SeriesWriter::timesZone(*file));
        SeriesWriter::applyRule(vcal, master->component, event.recurrence, original.recurrence, event.allDay);
        // Without a rule there are no further occurrences the overrides could replace.
        if (!event.recurrence) {
            for (const SeriesFile::Item &o : file->overrides())
                removeComponent(vcal, o.component);
        }
        SeriesWriter::touch(master->component);
        writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
        event.occurrenceDate = event.recurrence ? event.start : QDateTime();
        event.detached = false;
        return remember(event);
    }

    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString fileName = newFileName(folder, uid);
    // The shortened rule goes into a copy, so that event is untouched if the split fails.
    CalendarEvent later = event;
    later.recurrence = SeriesSplit::remainderRule(*file, event.recurrence, original.recurrence, occurrence);
    auto split = SeriesFile::parse(
        Ical::serialize(SeriesWriter::splitOff(*file, later, uid).get()), folder.info.identifier, fileName);
    if (!split)
        throw CalendarStoreError(QStringLiteral("Termin nicht geteilt: %1").arg(event.localIdentifier));
    // The later overrides and exclusions are read before ending the old series removes them there.
    SeriesSplit::carryLater(*file, *split, occurrence);
    SeriesWriter::endBefore(vcal, *file, occurrence);
    // The new file goes first: if the second write fails, the later occurrences are in both files
    // and none is lost. The entry pointer outlasts the first write, which only adds another entry.
    writeFile(entry->folder, fileName, Ical::serialize(split->calendar()));
    writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
    event.recurrence = later.recurrence;
    event.localIdentifier = folder.info.identifier + u'/' + fileName;
    event.externalIdentifier = uid;
    event.occurrenceDate = event.recurrence ? event.start : QDateTime();
    event.detached = false;
    remember(event);
}

// Deletes the file when nothing of the event would remain and otherwise rewrites it. The span
// counts only for a recurring file with a master.
void CalendarStore::remove(const CalendarEvent &event, CalendarSpan span)
{
    requireAccess();
    FileEntry *entry = entryFor(event.localIdentifier);
    if (!entry)
        throw CalendarStoreError(QStringLiteral("Termin nicht gefunden: %1").arg(event.localIdentifier));
    const Folder &folder = m_folders[entry->folder];
    if (!folder.info.writable)
        throw CalendarStoreError(QStringLiteral("Kalender ist schreibgeschützt: %1").arg(folder.info.title));
    auto file = readFresh(entry->path, folder.info.identifier, entry->fileName);
    icalcomponent *vcal = file->calendar();
    const SeriesFile::Item *master = file->master();

    if (!master) {
        if (const SeriesFile::Item *o = file->overrideAt(event.occurrenceDate.toSecsSinceEpoch())) {
            // Taking out the last override would leave a file without an event, which readFresh()
            // refuses, so the file goes as a whole.
            if (file->overrides().size() == 1)
                return removeFile(entry);
            removeComponent(vcal, o->component);
            return writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
        }
        throw CalendarStoreError(QStringLiteral("Termin nicht gefunden: %1").arg(event.localIdentifier));
    }
    if (!file->isRecurring())
        return removeFile(entry);

    const qint64 occurrence
        = event.isOccurrence() ? event.occurrenceDate.toSecsSinceEpoch() : master->startUtc;
    // One occurrence is excluded and the series goes on. From the first occurrence on, the whole
    // file goes, overrides included; from a later one, the series is ended before it.
    if (span == CalendarSpan::ThisEvent)
        SeriesWriter::exclude(vcal, *file, occurrence);
    else if (occurrence <= master->startUtc)
        return removeFile(entry);
    else
        SeriesWriter::endBefore(vcal, *file, occurrence);
    writeFile(entry->folder, entry->fileName, Ical::serialize(vcal));
}

} // namespace mirvo::platform
