/*
 * Edits to a note's frontmatter are given as functions from old text to new text, and
 * applyFrontmatter carries them to the file: it saves the open note's pending edits, rewrites the
 * file, reports the write to the watcher pause and reloads the editor. The setters build such a
 * function and, after a successful write, bring the emoji map or the planning up to date where
 * these depend on it. Reading takes a separate path through frontmatter(), which parses the start
 * of the open note's text.
 */
#include "core/appstate/FrontmatterEdits.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/UnsplashService.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/NoteFrontmatter.h"
#include "core/text/Text.h"
#include "core/vault/CrlfFrontmatter.h"
#include "platform/net/HttpGet.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {

// The keys as they stand in the notes: renaming one leaves values already written under the old
// key unread.
const QString kEmoji = QStringLiteral("emoji");
const QString kCover = QStringLiteral("cover");
const QString kCredit = QStringLiteral("cover_credit");
const QString kCreditLink = QStringLiteral("cover_credit_link");
const QString kTasks = QStringLiteral("aufgaben");

// Both paths are standardized first, so two spellings of one path compare equal. With no open note
// nothing matches.
bool sameFile(const std::optional<QString> &a, const QString &b)
{
    return a && NoteFile::standardized(*a) == NoteFile::standardized(b);
}

} // namespace

FrontmatterEdits::FrontmatterEdits(StateContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

// The reference points at the cache, which the next call overwrites once the text has changed;
// copy what must outlive that.
const FrontmatterEdits::Frontmatter &FrontmatterEdits::frontmatter() const
{
    const OpenNote &note = m_context.note();
    const QString &text = note.pendingContent() ? *note.pendingContent() : note.fileContent();
    // The key is an optional, so before the first call it differs even from an empty text and the
    // values are parsed.
    if (m_cacheKey == text)
        return m_cache;
    const QString head = CrlfFrontmatter::readable(text.left(kReadLimit));
    Frontmatter f;
    f.emoji = NoteFrontmatter::unquotedValue(kEmoji, head);
    f.cover = NoteFrontmatter::unquotedValue(kCover, head);
    f.credit = NoteFrontmatter::unquotedValue(kCredit, head);
    f.creditLink = NoteFrontmatter::unquotedValue(kCreditLink, head);
    f.tasksEnabled = !NoteFrontmatter::tasksSwitchedOff(head);
    // Checked on the whole text, not on the head: a block whose closing line lies beyond the read
    // limit is still closed.
    f.problem = blockProblem(text);
    m_cacheKey = text;
    m_cache = f;
    return m_cache;
}

std::optional<QString> FrontmatterEdits::blockProblem(const QString &text)
{
    // A text without a line break is its own first line. Only a first line that trims to "---"
    // counts as an attempt to open a block; any other text is plain and can be given a new one.
    const QString readable = CrlfFrontmatter::readable(text);
    const qsizetype end = readable.indexOf(u'\n');
    const QString first = end < 0 ? readable : readable.left(end);
    if (trimWhitespace(first) != QStringLiteral("---"))
        return std::nullopt;
    if (NoteFrontmatter::blockRange(readable))
        return std::nullopt;
    return L("The frontmatter block at the top of the note is not closed by a line \"---\".");
}

// False covers a missing target, a failure and an edit that changes nothing, so callers may take
// it only as "nothing was written".
bool FrontmatterEdits::applyFrontmatter(const QString &label, const std::optional<QString> &to,
    const std::function<QString(const QString &)> &transform)
{
    OpenNote &note = m_context.note();
    const std::optional<QString> target = to ? to : note.openedFile();
    if (!target)
        return false;
    const bool isOpen = sameFile(note.openedFile(), *target);
    // Unsaved edits reach the file first; when they cannot, the edit is not made over them.
    if (isOpen && !note.flushSave())
        return false;
    // A note that cannot be read is left alone without a word.
    if (!NoteFile::read(*target))
        return false;
    std::optional<QString> problem;
    const NoteRewrite::Result result
        = NoteRewrite::apply(*target, [&](const std::optional<QString> &current) -> std::optional<QString> {
              if (!current)
                  return std::nullopt;
              // Checked on the text about to be replaced, also when a concurrent save made the
              // rewrite read the note again.
              problem = blockProblem(*current);
              if (problem)
                  return std::nullopt;
              QString next = CrlfFrontmatter::rewrite(*current, transform);
              // An edit that yields the same text, such as setting the emoji already there, writes
              // nothing and reports no error.
              if (next == *current)
                  return std::nullopt;
              return next;
          });
    if (!result.error && problem) {
        m_context.status().setText(L("%1$@ failed: %2$@", label, *problem));
        return false;
    }
    if (result.error) {
        m_context.status().setText(L("%1$@ failed: %2$@", label, *result.error));
        return false;
    }
    if (!result.written)
        return false;
    m_context.watcherPause().noteWrite(*target);
    // The editor gets the text the rewrite returned; otherwise it would keep the old block and a
    // later save could put that back.
    if (isOpen)
        note.loadIntoEditor(result.text);
    return true;
}

void FrontmatterEdits::setNoteEmoji(const std::optional<QString> &emoji)
{
    const std::optional<QString> opened = m_context.note().openedFile();
    if (!opened)
        return;
    const bool written = applyFrontmatter(L("Set emoji"), opened,
        [&](const QString &text) { return NoteFrontmatter::setValue(emoji, kEmoji, text); });
    if (!written)
        return;
    // The map is copied, changed and handed back whole, because its setter is what emits the
    // change signal. No emoji removes the note's entry.
    QHash<QString, QString> emojis = m_context.index().noteEmojis();
    if (emoji)
        emojis.insert(*opened, *emoji);
    else
        emojis.remove(*opened);
    m_context.index().setNoteEmojis(emojis);
}

void FrontmatterEdits::setNoteCover(const std::optional<QString> &cover)
{
    // All three keys change in one rewrite, so the file never holds the new cover beside the old
    // photo's credit.
    applyFrontmatter(L("Set cover"), std::nullopt, [&](const QString &text) {
        QString out = NoteFrontmatter::setValue(cover, kCover, text);
        out = NoteFrontmatter::setValue(std::nullopt, kCredit, out);
        return NoteFrontmatter::setValue(std::nullopt, kCreditLink, out);
    });
}

std::optional<QString> FrontmatterEdits::unsplashAccessKey() const
{
    const auto &key = m_context.config().unsplashAccessKey;
    if (!key)
        return std::nullopt;
    // A key of nothing but whitespace counts as no key.
    const QString trimmed = trimWhitespace(*key);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void FrontmatterEdits::setNoteCoverUnsplash(const UnsplashPhoto &photo)
{
    const std::optional<QString> opened = m_context.note().openedFile();
    // A relative address such as "photo.jpg" can be valid to QUrl, hence the separate test for a
    // scheme.
    const QUrl source(photo.regularURL, QUrl::StrictMode);
    if (!opened || !source.isValid() || source.scheme().isEmpty())
        return;
    // The id becomes part of a file name, and the picture comes from outside: both are checked
    // before anything is fetched or written.
    if (!UnsplashService::isSafePhotoId(photo.id)) {
        m_context.status().setText(L("Cover not loaded: %@", L("The photo id is not valid.")));
        return;
    }
    if (!platform::HttpGet::isSafeDownload(source)) {
        m_context.status().setText(L("Cover not loaded: %@", L("Pictures are only loaded over https.")));
        return;
    }
    // Without a key only the tracking call is skipped; the picture is still fetched.
    if (const auto key = unsplashAccessKey())
        UnsplashService::trackDownload(photo, *key);

    // Only the last extension is dropped: "Plan.v2.md" with the photo id "abc" gives "Plan.v2
    // Cover abc.jpg" in the note's folder.
    const QFileInfo noteInfo(*opened);
    const QString destination = QDir(noteInfo.absolutePath())
                                    .filePath(noteInfo.completeBaseName() + QStringLiteral(" Cover ")
                                        + photo.id + QStringLiteral(".jpg"));
    const QString note = *opened;
    // Path, note and photo are captured by copy, since the callback may run after this function
    // has returned and its arguments are gone.
    platform::HttpGet::start(source, {}, kDownloadTimeoutMs, this,
        [this, destination, note, photo](const platform::HttpGet::Result &r) {
            std::optional<QString> error;
            if (!r.body)
                error = r.error;
            else
                error = NoteFile::writeBytes(destination, *r.body);
            // Leaving here keeps the frontmatter untouched, so no cover is set to a picture that
            // could not be stored.
            if (error) {
                m_context.status().setText(L("Cover not loaded: %@", *error));
                emit coverDownloadFinished();
                return;
            }
            // The cover goes to the note the picture was fetched for, wherever the user is now.
            applyFrontmatter(L("Set cover"), note, [&](const QString &text) {
                QString out
                    = NoteFrontmatter::setValue(QFileInfo(destination).absoluteFilePath(), kCover, text);
                out = NoteFrontmatter::setValue(photo.credit, kCredit, out);
                return NoteFrontmatter::setValue(photo.creditLink, kCreditLink, out);
            });
            // Emitted whatever applyFrontmatter returned, so the signal marks the end of the
            // attempt, not its success.
            emit coverDownloadFinished();
        });
}

// Enabled is the absence of the key, so switching on removes it and only switching off writes a
// value. NoteFrontmatter::tasksSwitchedOff does the reading and has to agree with this key and
// value.
QString FrontmatterEdits::writeTasksEnabled(bool enabled, const QString &text)
{
    return NoteFrontmatter::setValue(
        enabled ? std::nullopt : std::optional<QString>(QStringLiteral("nein")), kTasks, text);
}

void FrontmatterEdits::setNoteTasksEnabled(bool enabled, const QString &note)
{
    const bool written = applyFrontmatter(
        L("Task toggle"), note, [enabled](const QString &text) { return writeTasksEnabled(enabled, text); });
    if (!written)
        return;
    m_context.refreshPlanning();
    m_context.status().setText(enabled ? L("Tasks from this note appear in the lists again")
                                       : L("Tasks from this note hidden from the lists"));
}

void FrontmatterEdits::setTasksEnabled(bool enabled, const QString &folder)
{
    QString prefix = NoteFile::standardized(folder);
    // The closing slash keeps sibling folders out: "/v/Work/" matches "/v/Work/a.md" but not
    // "/v/Workshop/b.md".
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    // The paths are gathered before the first write, so the index's list is not being walked while
    // notes are rewritten.
    QStringList notes;
    for (const NoteMeta &meta : m_context.index().allNotes()) {
        if (NoteFile::standardized(meta.url).startsWith(prefix))
            notes.append(meta.url);
    }
    if (notes.isEmpty()) {
        m_context.status().setText(L("No notes in this folder"));
        return;
    }
    int count = 0;
    for (const QString &note : notes) {
        // Only notes that were really rewritten count: of five notes with two already switched
        // off, at most three are reported.
        if (applyFrontmatter(L("Task toggle"), note,
                [enabled](const QString &text) { return writeTasksEnabled(enabled, text); }))
            ++count;
    }
    if (count == 0) {
        m_context.status().setText(enabled ? L("All notes in this folder already provide tasks")
                                           : L("All notes in this folder are already hidden"));
        return;
    }
    // One refresh after the loop serves all the notes, instead of one for each.
    m_context.refreshPlanning();
    m_context.status().setText(enabled
            ? Lcount(count, "%lld note provides tasks again", "%lld notes provide tasks again")
            : Lcount(count, "%lld note hidden from the lists", "%lld notes hidden from the lists"));
}

} // namespace mirvo
