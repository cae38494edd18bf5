#include "core/vault/VaultIndexer.h"

#include "core/tasks/EventMarkers.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"
#include "core/text/NoteFrontmatter.h"
#include "core/text/Regex.h"
#include "core/text/Text.h"
#include "core/vault/SharedNames.h"
#include "core/vault/TagScanner.h"
#include "core/vault/Vault.h"
#include "platform/files/Files.h"

#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvo {

const QRegularExpression &VaultIndexer::wikilinkRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("\\[\\[([^\\]\\n|#]+)"));
    return re;
}

const QRegularExpression &VaultIndexer::evtnoteRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("<!--\\s*evtnote:([^\\s]+)\\s*-->"));
    return re;
}

const QRegularExpression &VaultIndexer::mentionRE()
{
    static const QRegularExpression re = icuRegex(
        QStringLiteral("(?<![\\w@])@([A-Za-z0-9_\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df.\\-]{2,})"));
    return re;
}

const QRegularExpression &VaultIndexer::hashtagRE()
{
    static const QRegularExpression re = icuRegex(
        QStringLiteral("(?<![\\w#])#([A-Za-z0-9_\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\\-]{2,})"));
    return re;
}

namespace {

// Bytes of a note's text a reading thread keeps room for between notes.
constexpr qsizetype kKeptReadRoom = qsizetype(1) << 18;

// How often `c` occurs in [from, to). Counted a block at a time without a branch, which the
// compiler turns into a few vector steps per block.
int countOf(char16_t c, const char16_t *from, const char16_t *to)
{
    constexpr int kBlock = 16;
    int count = 0;
    for (; to - from >= kBlock; from += kBlock) {
        int inBlock = 0;
        for (int k = 0; k < kBlock; ++k)
            inBlock += from[k] == c;
        count += inBlock;
    }
    for (; from < to; ++from)
        count += *from == c;
    return count;
}

// Calls `fn(line, lineIndex)` for each line, as split at line feeds, that holds "[", one character
// and "]": only such a line can be a task line. Most lines are prose; rather than cut out every
// line and search it, the places are sought across the whole text and only their lines are cut
// out, the line feeds before them counted in one pass.
template<typename Fn> void forEachLineWithBox(const QString &text, Fn &&fn)
{
    const char16_t *const chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype counted = 0; // a line start; `lineIndex` is the number of line feeds before it
    int lineIndex = 0;
    for (qsizetype at = text.indexOf(u'['); at >= 0 && at + 2 < n;) {
        if (chars[at + 2] != u']' || chars[at + 1] == u'\n') {
            at = text.indexOf(u'[', at + 1);
            continue;
        }
        qsizetype start = at;
        while (start > counted && chars[start - 1] != u'\n')
            --start;
        lineIndex += countOf(u'\n', chars + counted, chars + start);
        counted = start;
        qsizetype end = text.indexOf(u'\n', at + 2);
        if (end < 0)
            end = n;
        fn(QStringView(chars + start, end - start), lineIndex);
        if (end == n)
            return;
        at = text.indexOf(u'[', end + 1);
    }
}

// Whether the note lies where tasks are not collected (archive, templates). A path the listing
// made below the root is read in place; any other is made relative the long way.
bool inFolderWithoutTasks(const Vault &vault, const QString &path)
{
    const QString &root = vault.root();
    QStringView relative;
    QString cleaned;
    if (path.size() > root.size() + 1 && path.startsWith(root) && path[root.size()] == u'/'
        && !path.contains(u"/.") && !path.contains(u"//")) {
        relative = QStringView(path).sliced(root.size() + 1);
    } else {
        cleaned = vault.relativePath(path);
        relative = cleaned;
    }
    return relative.startsWith(u"Archiv/") || relative.startsWith(u"Templates/");
}

template<typename Fn> void forEachGroup1(const QRegularExpression &re, const QString &text, Fn &&fn)
{
    auto it = re.globalMatch(text);
    while (it.hasNext())
        fn(it.next().capturedView(1));
}

// Where `needle` next begins at or after `from`, or -1. The library seeks a single character many
// at a time but a longer needle one position after the other; so the needle's character at
// `anchor`, picked for being rare in prose, is sought alone and the rest compared where it is.
qsizetype indexOf(QStringView text, QStringView needle, qsizetype anchor, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(needle[anchor], from + anchor); at >= 0;
         at = text.indexOf(needle[anchor], at + 1)) {
        const qsizetype start = at - anchor;
        if (start + needle.size() <= text.size() && text.sliced(start, needle.size()) == needle)
            return start;
    }
    return -1;
}

qsizetype indexOfLinkStart(QStringView text, qsizetype from = 0)
{
    return indexOf(text, u"[[", 0, from);
}

// What wikilinkRE() finds, read by hand: every note with a link would otherwise pay a few
// allocations per link for the match objects. False, before anything is handed on, when the text
// holds a surrogate without its partner, which the expression reads differently.
template<typename Fn> bool scanWikilinks(QStringView text, VaultIndexer::Utf16 form, Fn &&fn)
{
    if (form != VaultIndexer::Utf16::wellFormed && hasLoneSurrogate(text))
        return false;
    for (qsizetype at = indexOfLinkStart(text); at >= 0;) {
        qsizetype end = at + 2;
        while (end < text.size() && text[end] != u']' && text[end] != u'\n' && text[end] != u'|'
            && text[end] != u'#')
            ++end;
        if (end == at + 2) {
            // No target: the next "[[" may start one character on.
            at = indexOfLinkStart(text, at + 1);
            continue;
        }
        fn(text.sliced(at + 2, end - at - 2));
        at = indexOfLinkStart(text, end);
    }
    return true;
}

// Sorted, each once: texts named several times in a note are made strings of once.
template<typename Views> void eachOnce(Views &views)
{
    std::sort(views.begin(), views.end());
    views.erase(std::unique(views.begin(), views.end()), views.end());
}

// The tag with its sign, built in one allocation, or the string the other notes share for it.
QString tagOf(QChar sign, QStringView name, SharedNames::Reader *names)
{
    if (names)
        return names->of(name, sign);
    QString tag;
    tag.reserve(name.size() + 1);
    tag.append(sign);
    tag.append(name);
    return tag;
}

using TagCounts = QVarLengthArray<NoteMarks::Tag, 8>;

// Every match of the tag expression, with its sign, counted and sorted by tag. The names are
// counted as views of the text, so each tag gets its string once, however often it occurs.
// The expression, which `re` hands out, is asked for only where the scanner is unsure.
void countTagsOf(const QRegularExpression &(*re)(), QChar sign, const QString &text,
    SharedNames::Reader *names, TagCounts &counts)
{
    QVarLengthArray<QStringView, 16> found;
    if (const auto scanned = TagScanner::names(text, sign)) {
        found.append(scanned->constData(), scanned->size());
    } else {
        forEachGroup1(re(), text, [&](QStringView name) { found.append(name); });
    }
    // Every tag carries the same sign, so the names sort as the tags do.
    std::sort(found.begin(), found.end());
    for (qsizetype i = 0; i < found.size();) {
        qsizetype j = i + 1;
        while (j < found.size() && found[j] == found[i])
            ++j;
        counts.append({ tagOf(sign, found[i], names), int(j - i) });
        i = j;
    }
}

} // namespace

VaultIndexer::NotePath VaultIndexer::notePath(QStringView path)
{
    QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name = name.left(dot);
    // The path, a NUL and the name: each text ends in a NUL, as a string's characters do.
    QString block(path.size() + 1 + name.size(), Qt::Uninitialized);
    QChar *const out = block.data();
    std::copy(path.begin(), path.end(), out);
    out[path.size()] = QChar(0);
    std::copy(name.begin(), name.end(), out + path.size() + 1);
    // A copy of the block's data pointer narrowed to a text is a string of its own that shares
    // the block; a change to either copies it first, as with any shared string.
    auto slice = [&block](qsizetype from, qsizetype size) {
        QString::DataPointer text = block.data_ptr();
        text.setBegin(text.data() + from);
        text.size = size;
        return QString(std::move(text));
    };
    return { slice(0, path.size()), slice(path.size() + 1, name.size()) };
}

VaultIndexer::Entry VaultIndexer::readEntry(const Vault &vault, const NotePath &note,
    std::optional<qint64> modified, SharedNames::Reader *names, const platform::Files::Folder *folder,
    quint64 *links)
{
    const QString &path = note.path;
    Entry entry;
    entry.note.url = path;
    entry.note.name = note.name;

    // The bytes and the text of one note at a time, in room each thread keeps from note to note:
    // nothing of them outlives the note, and a fresh pair per note was two allocations of its size.
    // The room a note far larger than most needed is let go after it.
    thread_local QByteArray bytes;
    thread_local QString text;
    const auto release = qScopeGuard([] {
        if (bytes.capacity() > kKeptReadRoom) {
            bytes = QByteArray();
            text = QString();
        }
    });
    const QStringView fileName = QStringView(path).sliced(path.lastIndexOf(u'/') + 1);
    const auto stamp = folder ? folder->read(fileName, bytes) : platform::Files::read(path, bytes);
    if (links)
        *links = stamp ? stamp->links : 0;
    if (!modified) {
        // The stamp taken on the open file belongs to exactly the bytes read. A file that cannot
        // be opened is asked for its date by name, as a listing would have.
        if (stamp) {
            modified = stamp->modifiedNs;
        } else {
            const auto byName = folder ? folder->stamp(fileName) : platform::Files::stamp(path);
            modified = byName ? byName->modifiedNs : NoteMeta::kUnknownTime;
        }
    }
    entry.modified = *modified;
    entry.note.modified = NoteMeta::dateFromNanos(*modified);
    if (!stamp || !decodeUtf8StrictlyInto(bytes, text))
        return entry;
    fillFromText(vault, text, entry, names, Utf16::wellFormed);
    return entry;
}

void VaultIndexer::fillFromText(
    const Vault &vault, const QString &text, Entry &entry, SharedNames::Reader *names, Utf16 form)
{
    const QString &path = entry.note.url;

    // Notes use a handful of emoji: they are shared like the tags.
    if (const auto emoji = NoteFrontmatter::valueView(u"emoji", text)) {
        // An emoji YAML cannot take bare ("#️⃣") is written in quotes.
        if (emoji->startsWith(u'"') || emoji->startsWith(u'\''))
            entry.note.emoji = NoteFrontmatter::unquoted(*emoji);
        else
            entry.note.emoji = names ? names->of(*emoji) : emoji->toString();
    }
    entry.note.tasksEnabled = !NoteFrontmatter::tasksSwitchedOff(text);
    const bool excluded = !entry.note.tasksEnabled || inFolderWithoutTasks(vault, path);

    if (indexOfLinkStart(text) >= 0) {
        // Sorted and made unique as views of the text, so the list is made once at its size and a
        // target named twice is looked up once.
        QVarLengthArray<QStringView, 16> targets;
        auto add = [&](QStringView target) {
            const QStringView trimmed = trimmedBlanks(target);
            if (!trimmed.isEmpty())
                targets.append(trimmed);
        };
        if (!scanWikilinks(text, form, add))
            forEachGroup1(wikilinkRE(), text, add);
        eachOnce(targets);
        entry.note.wikilinks.reserve(targets.size());
        for (const QStringView target : targets)
            entry.note.wikilinks.append(names ? names->of(target) : target.toString());
    }

    if (!excluded) {
        // Each line is read straight into the note's store; the builder and the title's scratch
        // text are kept by each thread, so a note costs the store's own blocks and little else.
        thread_local NoteTasks::Builder tasks;
        thread_local QString scratch;
        tasks.start(path);
        if (auto task = TaskFrontmatter::task(text, path))
            tasks.add(*task);
        TaskLineParts parts;
        forEachLineWithBox(text, [&](QStringView line, int lineIndex) {
            if (TaskParser::parseParts(line, parts, scratch))
                tasks.add(line, lineIndex, parts);
        });
        entry.tasks = tasks.take();
    }

    // The keys sorted and each once, as views of the text first, so each gets its string once.
    QVarLengthArray<QString, 4> eventKeys;
    if (indexOf(text, u"evtnote:", 1) >= 0) {
        QVarLengthArray<QStringView, 4> keys;
        for (const EventMarker &m : EventMarkerScan::find(text, QLatin1StringView("evtnote:"), &evtnoteRE))
            keys.append(m.id);
        eachOnce(keys);
        for (const QStringView key : keys)
            eventKeys.append(key.toString());
    }

    TagCounts mentions;
    TagCounts hashtags;
    if (!excluded) {
        if (text.contains(u'@'))
            countTagsOf(&mentionRE, u'@', text, names, mentions);
        if (text.contains(u'#'))
            countTagsOf(&hashtagRE, u'#', text, names, hashtags);
    }
    entry.marks = NoteMarks(eventKeys, mentions, hashtags);
}

QList<NoteEntryPtr> VaultIndexer::readEntries(
    const Vault &vault, const QList<ToRead> &notes, const QList<FolderRun> &folders)
{
    QList<NoteEntryPtr> out(notes.size());
    NoteEntryPtr *results = out.data();
    // Link targets name notes, so a vault holds about as many distinct names as notes.
    SharedNames names(notes.size());
    auto readOne = [&](qsizetype i, SharedNames::Reader &reader) {
        const auto run = std::upper_bound(folders.cbegin(), folders.cend(), i,
            [](qsizetype at, const FolderRun &r) { return at < r.first; });
        const platform::Files::Folder *folder
            = run == folders.cbegin() ? nullptr : std::prev(run)->folder.get();
        results[i] = std::make_shared<NoteEntry>(
            readEntry(vault, notes[i].note, notes[i].modified, &reader, folder));
    };
    constexpr qsizetype kChunk = 16;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype workers
        = std::min<qsizetype>({ qsizetype(cores), kMaxWorkers, notes.size() / (4 * kChunk) });
    if (workers <= 1) {
        SharedNames::Reader reader(names);
        for (qsizetype i = 0; i < notes.size(); ++i)
            readOne(i, reader);
        return out;
    }

    std::atomic<qsizetype> next { 0 };
    std::mutex failure;
    std::exception_ptr error;
    auto work = [&] {
        try {
            SharedNames::Reader reader(names);
            for (;;) {
                const qsizetype begin = next.fetch_add(kChunk);
                if (begin >= notes.size())
                    return;
                const qsizetype end = std::min(begin + kChunk, notes.size());
                for (qsizetype i = begin; i < end; ++i)
                    readOne(i, reader);
            }
        } catch (...) {
            std::lock_guard lock(failure);
            if (!error)
                error = std::current_exception();
            next.store(notes.size());
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    for (qsizetype t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);
    return out;
}

void VaultIndexer::addTags(const Entry &entry, VaultIndex &index)
{
    const QString &url = entry.note.url;
    for (const QString &key : entry.marks.eventKeys()) {
        if (!index.eventNotes.contains(key))
            index.eventNotes.insert(key, url);
    }
    for (const bool mentions : { true, false }) {
        QHash<QString, int> &counts = mentions ? index.mentions : index.hashtags;
        for (const auto &[tag, count] : mentions ? entry.marks.mentions() : entry.marks.hashtags()) {
            counts[tag] += count;
            index.tagFiles[tag].insert(url);
        }
    }
}

void VaultIndexer::countTags(const QList<NoteEntryPtr> &entries, VaultIndex &index)
{
    index.eventNotes.clear();
    index.mentions.clear();
    index.hashtags.clear();
    index.tagFiles.clear();
    // Two passes: the first counts how many notes carry each tag, so that the second fills every
    // set at its final size instead of growing it note by note, and no list of the notes per tag
    // is gathered on the way.
    QHash<QString, qsizetype> notesPerTag;
    for (const NoteEntryPtr &e : entries) {
        for (const QString &key : e->marks.eventKeys()) {
            if (!index.eventNotes.contains(key))
                index.eventNotes.insert(key, e->note.url);
        }
        for (const bool mentions : { true, false }) {
            QHash<QString, int> &counts = mentions ? index.mentions : index.hashtags;
            for (const auto &[tag, count] : mentions ? e->marks.mentions() : e->marks.hashtags()) {
                counts[tag] += count;
                ++notesPerTag[tag];
            }
        }
    }
    index.tagFiles.reserve(notesPerTag.size());
    for (auto it = notesPerTag.cbegin(); it != notesPerTag.cend(); ++it)
        index.tagFiles[it.key()].reserve(it.value());
    notesPerTag = {};
    for (const NoteEntryPtr &e : entries) {
        for (const auto tags : { e->marks.mentions(), e->marks.hashtags() }) {
            for (const auto &tag : tags)
                index.tagFiles[tag.first].insert(e->note.url);
        }
    }
}

void VaultIndexer::removeTags(const Entry &entry, VaultIndex &index, QSet<QString> &orphaned)
{
    const QString &url = entry.note.url;
    for (const QString &key : entry.marks.eventKeys()) {
        const auto owner = index.eventNotes.constFind(key);
        if (owner != index.eventNotes.cend() && owner.value() == url) {
            index.eventNotes.erase(owner);
            orphaned.insert(key);
        }
    }
    for (const bool mentions : { true, false }) {
        QHash<QString, int> &counts = mentions ? index.mentions : index.hashtags;
        for (const auto &[tag, count] : mentions ? entry.marks.mentions() : entry.marks.hashtags()) {
            const int left = counts.value(tag, 0) - count;
            if (left >= 1)
                counts.insert(tag, left);
            else
                counts.remove(tag);
            const auto files = index.tagFiles.find(tag);
            if (files != index.tagFiles.end()) {
                files->remove(url);
                if (files->isEmpty())
                    index.tagFiles.erase(files);
            }
        }
    }
}

void VaultIndexer::refillEventNotes(const QSet<QString> &orphaned, VaultIndex &index)
{
    QSet<QString> pending;
    for (const QString &key : orphaned) {
        if (!index.eventNotes.contains(key))
            pending.insert(key);
    }
    for (const NoteEntryPtr &entry : std::as_const(index.entries)) {
        if (pending.isEmpty())
            return;
        for (const QString &key : entry->marks.eventKeys()) {
            if (pending.remove(key))
                index.eventNotes.insert(key, entry->note.url);
        }
    }
}

} // namespace mirvo
