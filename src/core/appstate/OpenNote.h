#pragma once

#include "core/appstate/EditorView.h"
#include "core/work/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mirvo {

class Navigation;
class StatusModel;
class WatcherPause;

// The open note, its tabs and the delayed saving. Edits only record the text and restart a timer:
// the note is written 1.2 s after the last edit, and the files written are re-indexed once typing
// has rested for 2.5 s. A save that fails keeps the edits and stops whatever needed it (switching
// or closing a note), so that nothing typed is ever dropped.
class OpenNote : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSaveDelayMs = 1200;
    static constexpr qint64 kTypingRestMs = 2500;
    static constexpr qint64 kMinReindexDelayMs = 700;

    using Files = std::optional<QSet<QString>>;
    struct Hooks
    {
        // Starts a planning refresh over the files (all when absent), then calls the completion.
        std::function<void(std::function<void()> completion, Files changedFiles)> refreshPlanning;
        // Runs once the refresh after a typing pause is published.
        std::function<void()> afterTypingRefresh;
        // Moves a note to the vault trash.
        std::function<void(const QString &path)> trashFile;
    };

    OpenNote(Scheduler &scheduler, StatusModel &status, WatcherPause &pause, Navigation &navigation,
        ActiveEditor &editor, QObject *parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    const std::optional<QString> &selectedFile() const { return m_selectedFile; }
    void setSelectedFile(const std::optional<QString> &path);
    const std::optional<QString> &openedFile() const { return m_openedFile; }
    const QString &fileContent() const { return m_fileContent; }
    const std::optional<QString> &pendingContent() const { return m_pendingContent; }
    // The note's text as the editor holds it now, saved or not.
    QString editorText() const;
    std::optional<int> scrollToLine() const { return m_scrollToLine; }
    const QStringList &openTabs() const { return m_openTabs; }
    int editorReloadToken() const { return m_editorReloadToken; }
    bool isDirty() const { return m_dirty; }
    QDateTime lastTypingAt() const { return m_lastTypingAt; }
    const Files &pendingIndexFiles() const { return m_pendingIndexFiles; }

    void open(const QString &file, std::optional<int> line = std::nullopt);
    void closeTab(const QString &file);
    void closeOtherTabs(const QString &keeping);
    void closeAllTabs();
    void selectAdjacentTab(int offset);
    // Puts the tab of `file` at position `to` of the tab order (clamped to the list); nothing
    // happens when the note has no tab.
    void moveTab(const QString &file, qsizetype to);

    // Puts a text into the editor as the note's loaded text; writers that replaced the open note
    // on disk call it too.
    void loadIntoEditor(const QString &text);
    // A writer replaced the open note on disk with `text`, which the live editor already shows (it
    // took the same edit in place): the pending save is dropped and the note is clean again.
    void adoptWrittenText(const QString &text);
    // How far the editor moves its caret when it next takes fileContent: a line above the caret
    // was rewritten with another length. The editor reads it and sets it back to 0.
    int pendingCaretShift() const { return m_pendingCaretShift; }
    void setPendingCaretShift(int shift) { m_pendingCaretShift = shift; }
    // The editor's whole text after every change.
    void noteEdited(const QString &text);
    // Writes pending edits of the open note now. True when nothing needed writing or the write
    // succeeded; false (status "Save failed: …", edits kept) when it failed. When another program
    // changed the file since it was loaded or saved, its change is merged into the edits first;
    // where both changed the same lines the user's lines win and the other version is kept in a
    // conflict note beside it, so that neither is lost.
    bool saveNow();
    // Cancels the delayed save and saves at once: what Save, quitting and every switch call.
    bool flushSave();
    // Another part of the program is about to rewrite `path`: when that is the open note with
    // unsaved edits, they are written first, so that the change lands on the user's text and the
    // editor can take the result. False when they could not be written; they stay in the editor
    // and the next save merges the program's change into them.
    bool saveBeforeRewrite(const QString &path);
    // The file of a note, its name with "(conflict <date time>)" added, in the same folder.
    QString conflictPath(const QString &file) const;
    void scheduleReindex(const std::optional<QString> &changedFile);

    // An item was renamed or moved: the open note, the selection and the tabs at `from` or below
    // it now live at `to`, so that later saves go to the new place.
    void relocate(const QString &from, const QString &to);
    // Closes the note when it is open, its edits written first (false, and the note stays open,
    // when that write failed), or drops it from the selection. The tabs stay.
    bool closeIfOpen(const QString &path);

    void requestNewNote();
    void requestSearchFocus();
    void deleteSelectedNote();

signals:
    void selectedFileChanged();
    void openTabsChanged();
    void fileContentChanged();
    void scrollToLineChanged();
    // The editor takes fileContent again.
    void editorReloadTokenChanged(int token);

private:
    void addTab(const QString &file);
    void clearEditor();
    void fireReindex();
    qint64 typingPauseMs() const;
    qsizetype tabIndex(const QString &file) const;

    Scheduler &m_scheduler;
    StatusModel &m_status;
    WatcherPause &m_pause;
    Navigation &m_navigation;
    ActiveEditor &m_editor;
    Hooks m_hooks;

    std::optional<QString> m_selectedFile;
    std::optional<QString> m_openedFile;
    QString m_fileContent;
    std::optional<QString> m_pendingContent;
    std::optional<int> m_scrollToLine;
    QStringList m_openTabs;
    int m_editorReloadToken = 0;
    int m_pendingCaretShift = 0;
    bool m_dirty = false;
    QDateTime m_lastTypingAt;
    WorkItem m_saveWork;
    WorkItem m_reindexWork;
    Files m_pendingIndexFiles = QSet<QString>();
    bool m_indexFlushInProgress = false;
};

} // namespace mirvo
