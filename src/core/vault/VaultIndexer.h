#pragma once

#include "core/vault/SharedNames.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultIndex.h"
#include "platform/files/Files.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

class Vault;

// The pieces the full build and the incremental update share: what one note contributes, and the
// bookkeeping that keeps an index's tags and event-note owners equal to the sum of its entries.
class VaultIndexer
{
public:
    VaultIndexer() = delete;

    using Entry = VaultFileCache::Entry;

    // A note's path and its name (the file name without its extension), the name a slice of the
    // path's own block: every entry carries both, and a block of its own per name is one
    // allocation and head more per note.
    struct NotePath
    {
        QString path;
        QString name;
    };
    static NotePath notePath(QStringView path);

    // Reads the note. A note that cannot be read as UTF-8 gives its name and date and nothing else.
    // Without a date given, the note carries the date of the file as it was read, so a listing
    // that met the note for the first time need not ask for it separately. `names`, when given,
    // shares the tags and link targets with the other notes read with it. `folder`, when given, is
    // the note's folder held open: the note is opened by its name in it rather than by its path.
    // `links`, when given, receives how many names the file had when it was read (0 when it could
    // not be opened).
    static Entry readEntry(const Vault &vault, const NotePath &note, std::optional<qint64> modified,
        SharedNames::Reader *names = nullptr, const platform::Files::Folder *folder = nullptr,
        quint64 *links = nullptr);
    // Whether a text can hold a surrogate without its partner. A text decoded strictly from UTF-8
    // cannot (such a code point is no valid UTF-8), and the scanners need not look for one.
    enum class Utf16 { mayHoldLoneSurrogates, wellFormed };
    // What the text contributes to the entry whose note URL, name and date are set.
    static void fillFromText(const Vault &vault, const QString &text, Entry &entry,
        SharedNames::Reader *names = nullptr, Utf16 form = Utf16::mayHoldLoneSurrogates);

    struct ToRead
    {
        NotePath note;
        std::optional<qint64> modified; // none: the date of the file as it is read
    };
    // The notes to read from `first` on, up to the next run, lie in `folder`, held open (null: they
    // are opened by path). One run per folder rather than a folder per note: the list of notes to
    // read is in use when the most memory is.
    struct FolderRun
    {
        qsizetype first = 0;
        std::shared_ptr<const platform::Files::Folder> folder;
    };
    // readEntry for each note, in the given order. Large batches are spread over a few threads;
    // each note is read by exactly one of them and the result does not depend on how.
    // Each thread added makes every note dearer (the threads share the heap, the table of open
    // files and the names): past three, one more buys little wall time for much more CPU time.
    static constexpr qsizetype kMaxWorkers = 3;
    static QList<NoteEntryPtr> readEntries(
        const Vault &vault, const QList<ToRead> &notes, const QList<FolderRun> &folders = {});

    static void addTags(const Entry &entry, VaultIndex &index);
    // Event-note owners, tag counts and tag files of an index counted from scratch over the entries
    // in index order: the same as addTags for each of them on an empty index, so each event key
    // goes to the first note that carries it.
    static void countTags(const QList<NoteEntryPtr> &entries, VaultIndex &index);
    // Event keys this note owned go to `orphaned`, for refillEventNotes to hand on.
    static void removeTags(const Entry &entry, VaultIndex &index, QSet<QString> &orphaned);
    // Gives each orphaned key that has no owner any more to the first note of the index carrying it.
    static void refillEventNotes(const QSet<QString> &orphaned, VaultIndex &index);

    // "[[target" with the target in group 1.
    static const QRegularExpression &wikilinkRE();
    // "<!-- evtnote:KEY -->" with the key in group 1.
    static const QRegularExpression &evtnoteRE();
    static const QRegularExpression &mentionRE();
    static const QRegularExpression &hashtagRE();
};

} // namespace mirvo
