/*
 * Ties calendar events to notes through a marker in the note's text that holds the event's key.
 * noteForEvent() looks that key up in the index and then tries the bare calendar identifier that
 * older markers carry. createMeetingNote() opens the note it finds, or fills a template and writes
 * it under a free name. Changes to note files go through NoteRewrite, and a changed note that is
 * in the editor is loaded there again. The backlink functions take marked lines out of notes and
 * events.
 */
#include "core/appstate/MeetingNotes.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/config/VaultConfig.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/TitleName.h"
#include "core/vault/Vault.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

// A line counts as a backlink when it contains this text at any position, and the whole line is
// then removed.
const QString &backlinkText()
{
    static const QString text = QStringLiteral("📝 quorvel-Notiz:");
    return text;
}

// Base names of daily note templates. templateFiles() leaves them out whatever their case;
// dailyNoteTemplateURL() tries them in this order, so the first one present wins.
const QStringList &dailyNoteNames()
{
    static const QStringList names { QStringLiteral("Daily Note"), QStringLiteral("Tagesnotiz"),
        QStringLiteral("Tagesnotizen") };
    return names;
}

// The two replacements of a meeting note's file name: no "/" (another folder) and no ":".
QString fileNameSafe(QString text)
{
    return text.replace(u'/', u'-').replace(u':', QStringLiteral(" -"));
}

QString withoutBacklinkLines(const QString &text)
{
    QStringList kept;
    for (const QString &line : text.split(u'\n'))
        if (!line.contains(backlinkText()))
            kept.append(line);
    return kept.join(u'\n');
}

// Taken by any entry of the file system, a dangling link included.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

MeetingNotes::MeetingNotes(StateContext &context)
    : m_context(context)
{ }

QString MeetingNotes::eventKey(const Event &event)
{
    return BlockEdits::eventKey(event);
}

// upgradeMarker() finds the old marker by this exact text, so a different spacing here would leave
// markers already in notes unmatched.
QString MeetingNotes::marker(const QString &key)
{
    return QStringLiteral("<!-- evtnote:") + key + QStringLiteral(" -->");
}

QString MeetingNotes::fileNameDay(const Event &event)
{
    return fileNameSafe(CalendarService::displayDay(event.start));
}

// Only the title is cut, because noteBelongsTo() needs the whole day at the end of the name. The
// separator takes five bytes in UTF-8, three of them for the dash, so a day of ten ASCII
// characters leaves the title kMaxBytes - 15. A title "A/B: C" becomes "A-B - C".
QString MeetingNotes::fileName(const Event &event)
{
    const QString title = event.title.isEmpty() ? L("Event") : event.title;
    const QString day = QStringLiteral(" — ") + fileNameDay(event);
    return TitleName::cut(fileNameSafe(title), TitleName::kMaxBytes - day.toUtf8().size()) + day
        + QStringLiteral(".md");
}

QString MeetingNotes::vaultRoot() const
{
    return expandTilde(m_context.vault().root());
}

QString MeetingNotes::templatesFolder() const
{
    return QDir(vaultRoot()).filePath(QStringLiteral("Templates"));
}

// The full key decides first. A note found under the bare identifier is accepted only when its
// file name ends with this event's day, since that identifier alone does not tell the occurrences
// of a series apart. When key and identifier are equal, the first lookup was already the whole
// search.
std::optional<QString> MeetingNotes::noteForEvent(const Event &event) const
{
    const QString key = eventKey(event);
    if (key.isEmpty())
        return std::nullopt;
    const QHash<QString, QString> &notes = m_context.index().eventNotes();
    if (const auto it = notes.constFind(key); it != notes.constEnd())
        return *it;
    const QString bare = CalendarService::identifier(event);
    if (bare == key)
        return std::nullopt;
    if (const auto it = notes.constFind(bare); it != notes.constEnd() && noteBelongsTo(*it, event))
        return *it;
    return std::nullopt;
}

// completeBaseName() drops only the last suffix: "Sync — 05.03.2025.md" gives "Sync — 05.03.2025",
// while baseName() would stop at the first dot inside the day.
bool MeetingNotes::noteBelongsTo(const QString &note, const Event &event) const
{
    return QFileInfo(note).completeBaseName().endsWith(fileNameDay(event));
}

// Does nothing when a note already carries the full key; otherwise two notes would claim the same
// event. The day test is the one noteForEvent() uses, so only a note it would return is changed.
void MeetingNotes::upgradeLegacyMarker(const Event &event)
{
    const QString key = eventKey(event);
    const QString bare = CalendarService::identifier(event);
    if (key.isEmpty() || key == bare)
        return;
    const QHash<QString, QString> &notes = m_context.index().eventNotes();
    if (notes.contains(key))
        return;
    const auto it = notes.constFind(bare);
    if (it == notes.constEnd() || !noteBelongsTo(*it, event))
        return;
    upgradeMarker(*it, bare, key);
}

void MeetingNotes::upgradeMarker(const QString &note, const QString &oldKey, const QString &newKey)
{
    // The user's unsaved edits reach the file first, so that the marker is changed in their text.
    m_context.note().saveBeforeRewrite(note);
    // The lambda gives no value when the file is missing or the old marker is not in it, and then
    // nothing is written and the editor is left alone.
    const auto result = NoteRewrite::apply(
        note,
        [&](const std::optional<QString> &current) -> std::optional<QString> {
            if (!current)
                return std::nullopt;
            QString text = *current;
            text.replace(marker(oldKey), marker(newKey));
            if (text == *current)
                return std::nullopt;
            return text;
        },
        NoteRewrite::Missing::Error);
    if (!result.written)
        return;
    m_context.watcherPause().noteWrite(note);
    // Both paths are standardized so that two spellings of one file compare equal. Without the
    // reload the editor would keep the old marker, and its next save could put it back.
    const auto &opened = m_context.note().openedFile();
    if (opened && NoteFile::standardized(*opened) == NoteFile::standardized(note))
        m_context.note().loadIntoEditor(result.text);
}

// The list is kept in the index results and returned from there until the cache is reset
// elsewhere. An empty list is cached too, so a folder without templates is not read again on each
// call.
QList<QString> MeetingNotes::templateFiles()
{
    std::optional<QStringList> &cache = m_context.index().templateCache;
    if (cache)
        return *cache;
    QStringList daily;
    for (const QString &name : dailyNoteNames())
        daily.append(name.toLower());
    QFileInfoList entries
        = QDir(templatesFolder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    entries.removeIf([&](const QFileInfo &info) {
        return info.fileName().startsWith(u'.') || info.suffix().toLower() != u"md"
            || daily.contains(info.completeBaseName().toLower());
    });
    // Names are compared without regard to case; the stable sort keeps entries that compare equal
    // in the order the folder gave them.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const QFileInfo &a, const QFileInfo &b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    QStringList list;
    for (const QFileInfo &info : entries)
        list.append(info.filePath());
    cache = list;
    return list;
}

std::optional<QString> MeetingNotes::dailyNoteTemplateURL() const
{
    const QDir templates(templatesFolder());
    for (const QString &name : dailyNoteNames()) {
        const QString path = templates.filePath(name + QStringLiteral(".md"));
        if (taken(path))
            return path;
    }
    return std::nullopt;
}

// Prefers "meeting", then the first template that is not a task template, then the first of all.
// With Aufgabe.md, Interview.md and Meeting.md it takes Meeting.md; without that, Interview.md;
// with Aufgabe.md alone, that one. No value leads contentFor() to its built-in text.
std::optional<QString> MeetingNotes::chooseTemplate()
{
    const QList<QString> templates = templateFiles();
    const auto baseName = [](const QString &path) { return QFileInfo(path).completeBaseName().toLower(); };
    for (const QString &path : templates)
        if (baseName(path) == u"meeting")
            return path;
    for (const QString &path : templates)
        if (baseName(path) != u"task" && baseName(path) != u"aufgabe")
            return path;
    if (!templates.isEmpty())
        return templates.first();
    return std::nullopt;
}

QString MeetingNotes::contentFor(const Event &event, const std::optional<QString> &templatePath) const
{
    const QString mark = marker(eventKey(event));
    const QString title = event.title.isEmpty() ? L("Event") : event.title;
    const QString day = CalendarService::displayDay(event.start);
    const QString time
        = CalendarService::formatTime(event.start) + u'–' + CalendarService::formatTime(event.end);
    // Attendees without a name are skipped, so the joined list has no empty places between its
    // commas.
    QStringList names;
    for (const Event::Attendee &attendee : event.attendees)
        if (!attendee.name.isEmpty())
            names.append(attendee.name);
    const QString attendees = names.join(QStringLiteral(", "));
    // Stays empty when there is no calendar service or the store does not know the event's
    // calendar.
    QString calendar;
    if (CalendarService *service = m_context.calendarService())
        if (const auto info = service->store().calendar(event.calendarIdentifier))
            calendar = info->title;

    // A template that cannot be read is no error: the code falls through to the built-in text
    // below.
    if (templatePath) {
        if (const auto text = NoteFile::read(*templatePath)) {
            QString content = *text;
            content.replace(QStringLiteral("{{title}}"), title)
                .replace(QStringLiteral("{{date}}"), day)
                .replace(QStringLiteral("{{time}}"), time)
                .replace(QStringLiteral("{{location}}"), event.location)
                .replace(QStringLiteral("{{attendees}}"), attendees)
                .replace(QStringLiteral("{{calendar}}"), calendar)
                .replace(QStringLiteral("{{notes}}"), event.notes);
            // The marker links the note to its event, so it is appended when the filled template
            // does not bring one along.
            if (!content.contains(QLatin1String("evtnote:")))
                content += u'\n' + mark + u'\n';
            return content;
        }
    }
    // The numbers in the text refer to the arguments by position, and %1$@, the title, is used
    // twice. Adding or moving an argument means renumbering the text.
    return L("# %1$@ — %2$@\n\n**Event:** %1$@ (%3$@) %4$@\n**Time:** %5$@\n**Location:** %6$@\n"
             "**Attendees:** %7$@\n\n**Invitation text:**\n> %8$@\n\n---\n\n## Agenda\n-\n\n"
             "## Minutes\n\n\n## Tasks\n- [ ]\n",
        title, day, calendar, mark, time, event.location, attendees, event.notes);
}

std::optional<QString> MeetingNotes::createMeetingNote(
    const Event &event, const std::optional<QString> &templatePath)
{
    // The marker is upgraded before the note is opened, so the editor starts with the new text.
    if (const auto existing = noteForEvent(event)) {
        upgradeLegacyMarker(event);
        m_context.note().open(*existing);
        return existing;
    }
    const std::optional<QString> chosen = templatePath ? templatePath : chooseTemplate();
    const QString content = contentFor(event, chosen);

    // The folder follows the event's start in local time: a start on 5 March 2025 goes to
    // Meetings/2025-03. The fixed locale keeps folder names the same whatever language the user
    // has set.
    const QDir month(QDir(vaultRoot())
                         .filePath(QStringLiteral("Meetings/")
                             + QLocale(QLocale::German, QLocale::Germany)
                                   .toString(event.start.toLocalTime(), u"yyyy-MM")));
    // A folder that cannot be made shows as the failed write below.
    month.mkpath(QStringLiteral("."));
    const QString name = fileName(event);
    // Cuts off ".md" so that the counter goes before the suffix, as in "Sync — 05.03.2025 (2).md".
    const QString base = name.chopped(3);
    QString path = month.filePath(name);
    NoteRewrite::Result result;
    // Ends on a successful write or an error. A name that is taken, or that another file took
    // between the check and the write, gives neither, so the loop goes on with (2), (3) and so on.
    for (int counter = 2;; ++counter) {
        if (!taken(path)) {
            // Written only while the name is still free: a file that appeared meanwhile stays.
            result = NoteRewrite::apply(path, [&](const std::optional<QString> &current) {
                return current ? std::nullopt : std::optional(content);
            });
            if (result.written || result.error)
                break;
        }
        path
            = month.filePath(base + QStringLiteral(" (") + QString::number(counter) + QStringLiteral(").md"));
    }
    if (result.error) {
        m_context.status().setText(L("Create note failed: %@", *result.error));
        return std::nullopt;
    }
    m_context.reloadTree();
    m_context.note().open(path);
    m_context.status().setText(L("Meeting note created: %@", QFileInfo(path).fileName()));
    // The event's notes were copied into the content and may hold a backlink line. This runs after
    // open(), so that the selected note is this one and the editor receives the shortened text.
    stripBacklinkFromNote(path);
    return path;
}

void MeetingNotes::stripBacklinkFromNote(const QString &note)
{
    const auto result = NoteRewrite::apply(
        note,
        [](const std::optional<QString> &current) -> std::optional<QString> {
            if (!current || !current->contains(backlinkText()))
                return std::nullopt;
            return withoutBacklinkLines(*current);
        },
        NoteRewrite::Missing::Error);
    if (!result.written)
        return;
    const auto &selected = m_context.note().selectedFile();
    if (selected && NoteFile::standardized(*selected) == NoteFile::standardized(note))
        m_context.note().loadIntoEditor(result.text);
}

// Without a calendar service, or with a calendar the store does not know, the answer is no.
bool MeetingNotes::calendarWritable(const Event &event) const
{
    CalendarService *service = m_context.calendarService();
    if (!service)
        return false;
    const auto info = service->store().calendar(event.calendarIdentifier);
    return info && info->writable;
}

bool MeetingNotes::hasEventBacklink(const Event &event) const
{
    return calendarWritable(event) && event.notes.contains(backlinkText());
}

// hasEventBacklink() is true only when a calendar service exists, and the call to saveEvent()
// below relies on that check.
void MeetingNotes::removeEventBacklink(const Event &event)
{
    if (!hasEventBacklink(event))
        return;
    // The edit is made on a copy, so the caller's event keeps its text. Trimming takes away blank
    // lines left at either end, and the ThisEvent span limits the save to this occurrence of a
    // series.
    Event changed = event;
    changed.notes = withoutBacklinkLines(event.notes).trimmed();
    // A save that failed must not read as done: the event still holds its line.
    if (const Done saved = m_context.calendarService()->saveEvent(changed, platform::CalendarSpan::ThisEvent);
        !saved.ok()) {
        m_context.status().setText(L("Calendar update failed: %@", saved.error()));
        return;
    }
    m_context.status().setText(L("Backlink removed from event: %@", event.title));
}

} // namespace mirvo
