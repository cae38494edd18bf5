#pragma once

#include "core/appstate/BrowseScope.h"
#include "core/appstate/EditorMode.h"
#include "core/appstate/SettingsPane.h"
#include "core/appstate/TaskTab.h"
#include "core/support/AppNotice.h"
#include "core/tasks/TaskListModel.h"

#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

// The window's navigation state: mode, what the note list shows, which panels are up, the one
// notice, the task list options, and the counters through which the state asks a view to act.
// A counter means nothing beyond its change.
class Navigation : public QObject
{
    Q_OBJECT
public:
    explicit Navigation(QObject *parent = nullptr);

    const std::optional<BrowseScope> &browseScope() const { return m_browseScope; }
    void setBrowseScope(const std::optional<BrowseScope> &scope);

    EditorMode editorMode() const { return m_editorMode; }
    // A real switch opens the "modeSwitch" span, which ends when the window has redrawn.
    void setEditorMode(EditorMode mode);

    bool sidebarVisible() const { return m_sidebarVisible; }
    void setSidebarVisible(bool visible);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);
    SettingsPane settingsPane() const { return m_settingsPane; }
    void setSettingsPane(SettingsPane pane);
    bool showDrawingPicker() const { return m_showDrawingPicker; }
    void setShowDrawingPicker(bool show);

    const std::optional<AppNotice> &notice() const { return m_notice; }
    void setNotice(const std::optional<AppNotice> &notice);

    enum class Request { focusSearch, newNote, newTask, newFolder, rename, openNote };
    int counter(Request r) const { return m_counters[int(r)]; }
    void bump(Request r);

    const std::optional<QString> &pendingRenamePath() const { return m_pendingRenamePath; }
    void setPendingRenamePath(const std::optional<QString> &path) { m_pendingRenamePath = path; }

    TaskTab taskTab() const { return m_taskTab; }
    void setTaskTab(TaskTab tab);
    const QString &taskSearch() const { return m_taskSearch; }
    void setTaskSearch(const QString &query);
    TaskSort taskSort() const { return m_taskSort; }
    void setTaskSort(TaskSort sort);
    bool taskSortAscending() const { return m_taskSortAscending; }
    void setTaskSortAscending(bool ascending);

signals:
    void browseScopeChanged();
    void editorModeChanged();
    void panelsChanged(); // sidebar, settings window, settings pane, drawing picker
    void noticeChanged();
    void requested(mirvo::Navigation::Request request, int counter);
    void taskOptionsChanged();

private:
    std::optional<BrowseScope> m_browseScope;
    EditorMode m_editorMode = EditorMode::notes;
    bool m_sidebarVisible = true;
    bool m_showSettings = false;
    SettingsPane m_settingsPane = SettingsPane::storage;
    bool m_showDrawingPicker = false;
    std::optional<AppNotice> m_notice;
    int m_counters[6] = { 0, 0, 0, 0, 0, 0 };
    std::optional<QString> m_pendingRenamePath;
    TaskTab m_taskTab = TaskTab::today;
    QString m_taskSearch;
    TaskSort m_taskSort = TaskSort::date;
    bool m_taskSortAscending = true;
};

} // namespace mirvo
