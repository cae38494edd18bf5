/*
 * Carries text from the editor to disk and then to the index. noteEdited() records the text and
 * starts a timer; saveNow() merges it with the file's current content, writes it and queues the
 * file; fireReindex() hands the queued files to the planning hook once typing rests. m_fileContent
 * is the text last loaded or written and serves as the base of the merge. Whatever replaces the
 * editor's note calls flushSave() first and gives up when it fails.
 */
#include "core/appstate/OpenNote.h"

#include "core/appstate/FreeName.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "core/perf/Perf.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/LineMerge.h"
#include "core/text/TitleName.h"

#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

// A name on the file system has 255 bytes at most; a taken conflict name gets " 2", " 3" ….
constexpr qsizetype kNameMaxBytes = 255;
// Enough for a space and three digits, up to " 999".
constexpr qsizetype kNumberBytes = 4;

} // namespace

// Typing starts at the epoch, so before the first edit the pause is huge and a re-index waits only
// the minimum delay.
OpenNote::OpenNote(Scheduler &scheduler, StatusModel &status, WatcherPause &pause, Navigation &navigation,
    ActiveEditor &editor, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_status(status)
    , m_pause(pause)
    , m_navigation(navigation)
    , m_editor(editor)
    , m_lastTypingAt(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))
{ }

void OpenNote::setSelectedFile(const std::optional<QString> &path)
{
    m_selectedFile = path;
    emit selectedFileChanged();
}

qsizetype OpenNote::tabIndex(const QString &file) const
{
    // Both sides are cleaned first, so different spellings of one path share a tab.
    const QString key = NoteFile::standardized(file);
    for (qsizetype i = 0; i < m_openTabs.size(); ++i) {
        if (NoteFile::standardized(m_openTabs[i]) == key)
            return i;
    }
    return -1;
}

void OpenNote::open(const QString &file, std::optional<int> line)
{
    // Switching notes writes the edits of the one being left first; when that fails the switch
    // does not happen, so the edits stay in the editor.
    const bool switching = m_openedFile != file;
    if (switching && !flushSave())
        return;

    if (m_navigation.browseScope())
        m_navigation.setBrowseScope(std::nullopt);
    if (m_navigation.editorMode() != EditorMode::notes)
        m_navigation.setEditorMode(EditorMode::notes);
    if (m_selectedFile != file)
        setSelectedFile(file);
    addTab(file);

    // Opening the note that is already open skips this: its text is not read again and its edits
    // stay, while selection, tab and line are still updated.
    if (switching) {
        const auto text = NoteFile::read(file);
        if (!text) {
            m_status.setText(L("File not readable: %@", QFileInfo(file).fileName()));
            return;
        }
        // Set before the load, whose signals may make listeners ask which note is open.
        m_openedFile = file;
        m_dirty = false;
        loadIntoEditor(*text);
    }
    if (line && *line >= 0) {
        m_scrollToLine = *line;
        emit scrollToLineChanged();
    }
    m_navigation.bump(Navigation::Request::openNote);
}

void OpenNote::addTab(const QString &file)
{
    if (tabIndex(file) >= 0)
        return;
    m_openTabs.append(file);
    emit openTabsChanged();
}

void OpenNote::clearEditor()
{
    // Drops the edits without saving, so callers must have flushed them successfully.
    m_openedFile.reset();
    m_dirty = false;
    setSelectedFile(std::nullopt);
    loadIntoEditor(QString());
}

void OpenNote::closeTab(const QString &file)
{
    const qsizetype index = tabIndex(file);
    if (index < 0)
        return;
    const bool isOpen = m_openedFile && NoteFile::standardized(*m_openedFile) == NoteFile::standardized(file);
    // Saved before the tab goes, so a failed save leaves both tab and note as they were.
    if (isOpen && !flushSave())
        return;
    m_openTabs.removeAt(index);
    emit openTabsChanged();
    if (!isOpen) {
        // A note that could not be read is selected while the editor keeps the previous one:
        // closing its tab hands the selection back to the note the editor shows.
        if (m_selectedFile && NoteFile::standardized(*m_selectedFile) == NoteFile::standardized(file))
            setSelectedFile(m_openedFile);
        return;
    }
    if (m_openTabs.isEmpty()) {
        clearEditor();
        return;
    }
    // After the removal the same index is the right neighbour. Of tabs A, B, C, closing B (1)
    // opens C; closing C (2) opens B, since min(1, 2) is 1.
    open(m_openTabs[std::min(m_openTabs.size() - 1, index)]);
}

void OpenNote::closeOtherTabs(const QString &keeping)
{
    const qsizetype index = tabIndex(keeping);
    if (index < 0)
        return;
    const QString key = NoteFile::standardized(keeping);
    // With no note open this counts as switching too, so the kept tab gets opened.
    const bool switching = !m_openedFile || NoteFile::standardized(*m_openedFile) != key;
    if (switching && !flushSave())
        return;
    const QString kept = m_openTabs[index];
    m_openTabs = QStringList { kept };
    emit openTabsChanged();
    if (switching)
        open(keeping);
}

void OpenNote::closeAllTabs()
{
    if (!flushSave())
        return;
    m_openTabs.clear();
    emit openTabsChanged();
    clearEditor();
}

void OpenNote::selectAdjacentTab(int offset)
{
    const qsizetype count = m_openTabs.size();
    if (count < 2)
        return;
    // The selection stands in when no note is open; a current note without a tab counts from the
    // first one.
    const std::optional<QString> current = m_openedFile ? m_openedFile : m_selectedFile;
    qsizetype index = current ? tabIndex(*current) : 0;
    if (index < 0)
        index = 0;
    // C++ keeps the sign of a remainder, hence the added count: with 3 tabs, index 0 and offset
    // -1, (-1 + 3) % 3 gives 2, the last tab.
    open(m_openTabs[((index + offset) % count + count) % count]);
}

void OpenNote::moveTab(const QString &file, qsizetype to)
{
    const qsizetype from = tabIndex(file);
    if (from < 0)
        return;
    // A tab was found, so the list is not empty and the upper bound is at least 0, as clamp
    // requires.
    to = std::clamp<qsizetype>(to, 0, m_openTabs.size() - 1);
    if (to == from)
        return;
    m_openTabs.move(from, to);
    emit openTabsChanged();
}

void OpenNote::loadIntoEditor(const QString &text)
{
    Perf::spanUntilIdle("editorLoad", text.size());
    // This text also becomes the base that the next save merges against.
    m_fileContent = text;
    emit fileContentChanged();
    m_pendingContent.reset();
    // Raised last, when the new text is in place. The number changes even if the text does not, so
    // loading the same text still reaches the editor.
    ++m_editorReloadToken;
    emit editorReloadTokenChanged(m_editorReloadToken);
}

void OpenNote::adoptWrittenText(const QString &text)
{
    // The pending save must go, or it would later put the older text back through the merge. No
    // reload token is raised, since the editor already shows this text.
    m_saveWork.cancel();
    m_pendingContent.reset();
    m_dirty = false;
    m_fileContent = text;
    emit fileContentChanged();
}

void OpenNote::noteEdited(const QString &text)
{
    m_pendingContent = text;
    m_dirty = true;
    m_lastTypingAt = m_scheduler.now();
    // Replacing the work item restarts the 1200 ms, so steady typing keeps putting the save off.
    m_saveWork = m_scheduler.after(kSaveDelayMs, [this] { saveNow(); });
}

bool OpenNote::flushSave()
{
    m_saveWork.cancel();
    return saveNow();
}

QString OpenNote::editorText() const
{
    // The recorded edit comes first, then the live view, and the last loaded text when there is no
    // view.
    if (m_pendingContent)
        return *m_pendingContent;
    if (EditorView *view = m_editor.get())
        return view->currentText();
    return m_fileContent;
}

QString OpenNote::conflictPath(const QString &file) const
{
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("md") : info.suffix();
    const QString ending = QStringLiteral(" (conflict ")
        + m_scheduler.now().toString(QStringLiteral("yyyy-MM-dd HHmm")) + QStringLiteral(").") + suffix;
    // A long note name gives way to the ending, and leaves room for the number of a taken name:
    // the other version must be kept whatever the note is called.
    const qsizetype room = kNameMaxBytes - ending.toUtf8().size() - kNumberBytes;
    // For an .md note the ending takes 30 bytes, which leaves 255 - 30 - 4 = 221 for the base
    // name. Sizes are in UTF-8 bytes, not characters.
    return FreeName::in(info.absolutePath(), TitleName::cut(info.completeBaseName(), room) + ending);
}

bool OpenNote::saveNow()
{
    if (!m_openedFile || !m_dirty)
        return true;
    const QString file = *m_openedFile;
    const QString mine = editorText();
    const QString base = m_fileContent;
    // Taken before the write, while the position still refers to the text in mine; -1 means there
    // is no editor.
    const qsizetype caret = m_editor.get() ? m_editor.get()->selectionLocation() : -1;

    // Measured only when it worked: a failed write says nothing about how long saving takes.
    Perf::Clock clock = Perf::Clock::start("savePending");

    std::optional<LineMerge::Result> merge;
    std::optional<QString> conflict;
    NoteRewrite::Result result;
    std::optional<QString> keepFailed;
    // The callback returns the text to write, or no value to leave the file alone.
    result = NoteRewrite::apply(file, [&](const std::optional<QString> &current) -> std::optional<QString> {
        // Cleared at the start, so that if the callback runs again only its last run counts. The
        // conflict path is kept, so a repeat reuses the same conflict note.
        merge.reset();
        keepFailed.reset();
        // Missing (deleted behind our back) or as we left it: the editor's text is the note.
        if (!current || *current == base)
            return mine;
        if (*current == mine)
            return std::nullopt;
        merge = LineMerge::merge(base, mine, *current);
        if (merge->conflicts) {
            // The other version is kept before the note is replaced, so that it is never lost.
            if (!conflict)
                conflict = conflictPath(file);
            // If the copy cannot be written the note is not replaced either, and the save fails as
            // a whole.
            if (const auto error = NoteFile::write(*conflict, *current)) {
                keepFailed = error;
                return std::nullopt;
            }
        }
        if (merge->text == *current)
            return std::nullopt;
        return merge->text;
    });
    // The callback can only decline to write, so its own error is passed on here.
    if (keepFailed)
        result.error = keepFailed;
    // The dirty flag and the recorded text are left alone, so the next save tries again.
    if (result.error) {
        m_status.setText(L("Save failed: %@", *result.error));
        return false;
    }
    clock.stop(mine.size());
    if (result.written)
        m_pause.noteWrite(file);
    const QString name = QFileInfo(file).fileName();
    // Set before the load, because the editor reads the shift when it takes the text. A caret at
    // 40 that the merge carries to 52 gives 12.
    if (result.text != mine) {
        // The editor shows the merged text, its caret on the line it was on.
        m_pendingCaretShift = merge && caret >= 0 ? int(merge->carry(mine, caret) - caret) : 0;
        loadIntoEditor(result.text);
    } else {
        // The editor already shows this text: only the merge base moves on, and no reload is asked
        // for.
        m_fileContent = result.text;
        emit fileContentChanged();
        m_pendingContent.reset();
    }
    m_dirty = false;
    // The path alone is not enough: it may come from an earlier run of the callback whose last
    // merge had no conflict.
    if (conflict && merge && merge->conflicts)
        m_status.setText(
            L("⚠️ %1$@ changed externally in the lines you edited — your lines are kept, the "
              "other version is in “%2$@”.",
                name, QFileInfo(*conflict).fileName()));
    else if (merge)
        m_status.setText(L("%@ changed externally — merged with your changes.", name));
    else
        m_status.setText(L("Saved: %@", name));
    // During fireReindex() the file joins the set about to be handed over, instead of scheduling
    // another refresh. An absent set already covers all files.
    if (m_indexFlushInProgress) {
        if (m_pendingIndexFiles)
            m_pendingIndexFiles->insert(file);
    } else {
        scheduleReindex(file);
    }
    return true;
}

bool OpenNote::saveBeforeRewrite(const QString &path)
{
    if (!m_openedFile || !m_dirty || NoteFile::standardized(*m_openedFile) != NoteFile::standardized(path))
        return true;
    return flushSave();
}

qint64 OpenNote::typingPauseMs() const
{
    return m_lastTypingAt.msecsTo(m_scheduler.now());
}

void OpenNote::scheduleReindex(const std::optional<QString> &changedFile)
{
    // An absent set means all files. Once it is absent, later names do not narrow it;
    // fireReindex() starts a new set.
    if (!changedFile)
        m_pendingIndexFiles.reset();
    else if (m_pendingIndexFiles)
        m_pendingIndexFiles->insert(*changedFile);
    // A save 1200 ms after the last edit waits max(2500 - 1200, 700) = 1300 ms more; after a pause
    // of 2400 ms the minimum of 700 applies.
    const qint64 delay = std::max(kTypingRestMs - typingPauseMs(), kMinReindexDelayMs);
    m_reindexWork = m_scheduler.after(delay, [this] { fireReindex(); });
}

void OpenNote::fireReindex()
{
    if (typingPauseMs() < kTypingRestMs) {
        // Typing went on: wait for the next pause, and re-index without a list then, since the
        // files saved meanwhile are not tracked one by one.
        scheduleReindex(std::nullopt);
        return;
    }
    // Tells saveNow() to add its file to the current set, which is read only after the flush.
    m_indexFlushInProgress = true;
    flushSave();
    m_indexFlushInProgress = false;
    const Files files = m_pendingIndexFiles;
    // Emptied before the refresh starts, so files saved while it runs are collected for the next
    // one.
    m_pendingIndexFiles = QSet<QString>();
    if (!m_hooks.refreshPlanning)
        return;
    // The completion may run after this object is gone; the guarded pointer is null then.
    QPointer<OpenNote> self(this);
    m_hooks.refreshPlanning(
        [self] {
            if (self && self->m_hooks.afterTypingRefresh)
                self->m_hooks.afterTypingRefresh();
        },
        files);
}

namespace {

// The path moved along with `from`: itself, or an item below the folder.
std::optional<QString> relocated(const QString &path, const QString &from, const QString &to)
{
    const QString p = NoteFile::standardized(path);
    if (p == from)
        return to;
    // The character after the prefix must be a slash: moving "/v/Work" to "/v/Job" takes
    // "/v/Work/a.md" to "/v/Job/a.md" and leaves "/v/Workshop/a.md". Both paths must be
    // standardized already.
    if (p.startsWith(from) && p.size() > from.size() && p[from.size()] == u'/')
        return to + p.mid(from.size());
    return std::nullopt;
}

} // namespace

void OpenNote::relocate(const QString &from, const QString &to)
{
    const QString oldKey = NoteFile::standardized(from);
    const QString newKey = NoteFile::standardized(to);
    if (m_openedFile) {
        // Only the path changes; the editor's text, unsaved edits and merge base stay valid.
        if (auto moved = relocated(*m_openedFile, oldKey, newKey))
            m_openedFile = *moved;
    }
    if (m_selectedFile) {
        if (auto moved = relocated(*m_selectedFile, oldKey, newKey))
            setSelectedFile(*moved);
    }
    bool tabsMoved = false;
    for (QString &tab : m_openTabs) {
        if (auto moved = relocated(tab, oldKey, newKey)) {
            tab = *moved;
            tabsMoved = true;
        }
    }
    // One signal after the loop, when the whole list is consistent.
    if (tabsMoved)
        emit openTabsChanged();
}

bool OpenNote::closeIfOpen(const QString &path)
{
    const QString key = NoteFile::standardized(path);
    if (m_openedFile && NoteFile::standardized(*m_openedFile) == key) {
        if (!flushSave())
            return false;
        clearEditor();
        return true;
    }
    // The selection can differ from the open note, for instance after a note that could not be
    // read.
    if (m_selectedFile && NoteFile::standardized(*m_selectedFile) == key)
        setSelectedFile(std::nullopt);
    return true;
}

void OpenNote::requestNewNote()
{
    m_navigation.setEditorMode(EditorMode::notes);
    m_navigation.bump(Navigation::Request::newNote);
}

void OpenNote::requestSearchFocus()
{
    m_navigation.setEditorMode(EditorMode::notes);
    m_navigation.bump(Navigation::Request::focusSearch);
}

void OpenNote::deleteSelectedNote()
{
    if (!m_selectedFile)
        return;
    // A folder is never deleted this way; an item that cannot be examined counts as a file.
    const QFileInfo info(*m_selectedFile);
    // isDir() follows links, so the second test lets a link to a folder be trashed like a file.
    if (info.isDir() && !info.isSymLink())
        return;
    if (m_hooks.trashFile)
        m_hooks.trashFile(*m_selectedFile);
}

} // namespace mirvo
