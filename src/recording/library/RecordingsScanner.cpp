/*
 * Builds the library's list of recordings from the files of the vaults. scan works in passes: it
 * collects the audio files, then finds and reads their notes while counting how many recordings
 * share each, and only then fills the items, because a status can depend on that count. The note's
 * text is normalised once and handed to statusOf, while the public status normalises for itself
 * before taking the same path.
 */
#include "recording/library/RecordingsScanner.h"

#include "core/appstate/NoteFile.h"
#include "core/vault/Vault.h"
#include "recording/transcripts/RecordingNames.h"
#include "recording/transcripts/TranscriptText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace mirvo {

namespace {

// Text comparison as the notes' readers do it: canonically equivalent characters are equal.
QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Expects the text in canonical form already and normalises only the link targets; a decomposed
// text passed in here could miss its own link.
RecordingStatus statusOf(const QString &audio, const std::optional<QString> &note,
    const std::optional<QString> &canonicalText, int siblings)
{
    if (!note || !canonicalText)
        return RecordingStatus::orphan;
    const QString name = QFileInfo(audio).fileName();
    const QString encoded = RecordingNames::encodedFileName(name);
    // The match runs from "](" to ")", so the link's label does not matter and a longer target
    // does not count: "a.m4a" is not found in "](a.m4a.bak)".
    for (const QString &target : { name, u'<' + name + u'>', encoded }) {
        if (canonicalText->contains(canonical(QStringLiteral("](") + target + u')')))
            return RecordingStatus::transcribed;
    }
    // A heading does not say which recording it came from, so it counts only when the note has a
    // single one.
    if (siblings == 1 && RecordingsScanner::hasTranscriptHeading(*canonicalText))
        return RecordingStatus::transcribed;
    return RecordingStatus::pending;
}

} // namespace

std::optional<QString> RecordingsScanner::note(const QString &recording)
{
    const QFileInfo info(recording);
    // Only the last suffix is dropped: "1.2.m4a" looks for "1.2.md".
    const QString base = info.completeBaseName();
    QStringList candidates { base };
    if (const auto unnumbered = RecordingNames::withoutNumberSuffix(base))
        candidates.append(*unnumbered);
    const QDir folder = info.dir();
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo note(folder.filePath(candidate + QStringLiteral(".md")));
        if (note.isFile())
            return note.absoluteFilePath();
    }
    return std::nullopt;
}

QString RecordingsScanner::folderLabel(const QString &folder, const VaultRuntime &vault, bool showVault)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    // Both sides are cleaned before the comparison, so a trailing slash on either does not hide
    // that the folder is the root.
    const QString relative = cleanFolder == QDir::cleanPath(vault.vault.root())
        ? QString()
        : vault.vault.relativePath(cleanFolder);
    if (!showVault)
        return relative;
    return relative.isEmpty() ? vault.name : vault.name + QStringLiteral(" / ") + relative;
}

bool RecordingsScanner::hasTranscriptHeading(const QString &text)
{
    qsizetype start = 0;
    // Runs one step past the last character, so that a final line without a newline is tested too.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !TranscriptText::isNewline(text[at]))
            continue;
        const QStringView line = QStringView(text).mid(start, at - start);
        start = at + 1;
        if (!line.startsWith(u'#'))
            continue;
        qsizetype hashes = 0;
        while (hashes < line.size() && line[hashes] == u'#')
            ++hashes;
        // No space is needed after the hashes and their number is not limited: "## Transcript" and
        // "#Transcript" both count, "## Transcript 2" does not.
        QStringView title = line.mid(hashes);
        while (!title.isEmpty() && (title.front() == u' ' || title.front() == u'\t'))
            title = title.mid(1);
        while (!title.isEmpty() && (title.back() == u' ' || title.back() == u'\t'))
            title.chop(1);
        if (title == QStringLiteral("Transkript") || title == QStringLiteral("Transcript"))
            return true;
    }
    return false;
}

RecordingStatus RecordingsScanner::status(const QString &audio, const std::optional<QString> &note,
    const std::optional<QString> &text, int siblings)
{
    return statusOf(audio, note, text ? std::optional(canonical(*text)) : std::nullopt, siblings);
}

QList<RecordingItem> RecordingsScanner::scan(const QList<VaultRuntime> &vaults)
{
    struct Found
    {
        QString path;
        // Points into the vaults argument, which outlives the scan's local list.
        const VaultRuntime *vault;
        std::optional<QString> note;
    };
    QList<Found> found;
    for (const VaultRuntime &runtime : vaults) {
        // A vault that yields no list is skipped, and the others are still scanned.
        const auto files = Vault::files(runtime.vault.root(), { QStringLiteral("m4a") });
        if (!files)
            continue;
        for (const Vault::ListedFile &file : *files) {
            if (QFileInfo(file.path).isFile())
                found.append({ file.path, &runtime, std::nullopt });
        }
    }
    const bool showVault = vaults.size() > 1;

    // Each note is read once, and its recordings counted, before any status is decided.
    QHash<QString, QString> texts;
    QHash<QString, int> siblings;
    for (Found &item : found) {
        item.note = note(item.path);
        if (!item.note)
            continue;
        ++siblings[*item.note];
        // A note that cannot be read is kept as empty text. Its recordings then come out as
        // pending rather than orphan, since the note does exist.
        if (!texts.contains(*item.note))
            texts.insert(*item.note, canonical(NoteFile::read(*item.note).value_or(QString())));
    }

    QList<RecordingItem> items;
    items.reserve(found.size());
    for (const Found &item : std::as_const(found)) {
        const QFileInfo info(item.path);
        RecordingItem recording;
        recording.url = item.path;
        recording.note = item.note;
        recording.folder = folderLabel(info.absolutePath(), *item.vault, showVault);
        recording.date = info.birthTime().isValid() ? info.birthTime()
            : info.lastModified().isValid()         ? info.lastModified()
                                                    : RecordingItem::distantPast();
        recording.duration = TranscriptText::audioDuration(item.path);
        recording.bytes = info.exists() ? info.size() : 0;
        const std::optional<QString> text
            = item.note && texts.contains(*item.note) ? std::optional(texts.value(*item.note)) : std::nullopt;
        recording.status
            = statusOf(item.path, item.note, text, item.note ? siblings.value(*item.note, 1) : 1);
        items.append(recording);
    }
    std::stable_sort(items.begin(), items.end(),
        [](const RecordingItem &a, const RecordingItem &b) { return a.date > b.date; });
    return items;
}

} // namespace mirvo
