#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include "ui/shell/WindowHider.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace mirvo {

class AppState;
class RecordingServices;

// Every command of the main menu as one QAction, with what it does. The program's own commands
// act on the state and do nothing before it exists; the editing commands (undo, clipboard, find,
// formatting) go to the widget that has the focus and are enabled only while it can do them.
class AppActions : public QObject
{
    Q_OBJECT
public:
    enum class Id {
        settings,
        hide,
        quit,
        newNote,
        newTask,
        dailyToday,
        toggleRecording,
        transcribe,
        reassignSpeakers,
        regenerateProtocol,
        recordings,
        exportPdf,
        sharePdf,
        shareMarkdown,
        save,
        closeTab,
        refresh,
        moveToTrash,
        undo,
        redo,
        cut,
        copy,
        paste,
        selectAll,
        modeNotes,
        modePlanning,
        toggleSidebar,
        focusSearch,
        findInNote,
        findNext,
        findPrevious,
        toggleLive,
        nextTab,
        previousTab,
        copyPerfReport,
        togglePerfMeasurement,
        copyPointerDiagnostics,
        sendFeedback,
    };

    explicit AppActions(QObject *parent = nullptr);
    ~AppActions() override;

    QAction *action(Id id) const { return m_actions.value(int(id)); }
    // Takes the window's recording road: the File menu's recording commands act on it, and its
    // question's answer "open the transcription settings" opens them. showMainWindow brings the
    // main window forward after the recordings window opened a note in it. After setState.
    void installRecording(
        RecordingServices &road, QWidget *dialogParent, std::function<void()> showMainWindow = {});
    // The Format menu's entry for a block command id ("h1", "bold", "color:#FF3B30", …); it goes to
    // the editor that has the focus and is enabled while one has.
    QAction *formatAction(const QString &command) const { return m_format.value(command); }

    // The state appears once it is built; before that the program's commands do nothing.
    // Also offers "New note" only while a vault is there to hold it.
    void setState(AppState *state);
    AppState *state() const { return m_state; }
    void setWindow(QWidget *window) { m_window = window; }
    // How "Hide Mirvo" hides the window and brings it back.
    WindowHider &hider() { return m_hider; }

    // Runs a command's effect directly (tests, toolbars).
    void trigger(Id id);

signals:
    void toggleSidebarRequested();
    // The configuration of the state asks for the Development menu, or no longer does.
    void developerMenuChosen(bool shown);

private:
    QAction *make(Id id, const char *title, const QKeySequence &key = {});
    void makeFormatActions();
    void updateResponderActions();
    void sendToFocus(const char *slot);

    void newNote();
    void newTask();
    void dailyToday();
    void moveToTrash();
    void focusSearch();
    void save();
    void closeTab();
    void refresh();
    void setModeNotes();
    void setModePlanning();
    void toggleLive();
    void nextTab();
    void previousTab();
    void copyPerfReport();
    void togglePerfMeasurement();
    void copyPointerDiagnostics();
    void exportPdf();
    // Fills the menus of "As PDF…" and "As Markdown file…" with the ways to share.
    void makeShareMenus();

    QHash<int, QAction *> m_actions;
    QHash<QString, QAction *> m_format;
    AppState *m_state = nullptr;
    QPointer<RecordingServices> m_recording;
    QPointer<QWidget> m_window;
    WindowHider m_hider;
    std::unique_ptr<QMenu> m_sharePdfMenu;
    std::unique_ptr<QMenu> m_shareMarkdownMenu;
};

} // namespace mirvo
