/*
 * Stores the window's navigation state and announces changes by signal. Setters here assign first
 * and emit afterwards, even for an unchanged value, so a slot that reads back gets the new state.
 * Panel setters share one signal and task option setters another, so a listener must read the
 * values to learn what changed.
 */
#include "core/appstate/Navigation.h"

#include "core/perf/Perf.h"

namespace mirvo {

Navigation::Navigation(QObject *parent)
    : QObject(parent)
{ }

void Navigation::setBrowseScope(const std::optional<BrowseScope> &scope)
{
    m_browseScope = scope;
    emit browseScopeChanged();
}

void Navigation::setEditorMode(EditorMode mode)
{
    // Compared before the assignment, which would make both equal.
    const bool switched = mode != m_editorMode;
    m_editorMode = mode;
    if (switched)
        Perf::spanUntilIdle("modeSwitch");
    emit editorModeChanged();
}

void Navigation::setSidebarVisible(bool visible)
{
    m_sidebarVisible = visible;
    emit panelsChanged();
}

void Navigation::setShowSettings(bool show)
{
    m_showSettings = show;
    emit panelsChanged();
}

void Navigation::setSettingsPane(SettingsPane pane)
{
    m_settingsPane = pane;
    emit panelsChanged();
}

void Navigation::setShowDrawingPicker(bool show)
{
    m_showDrawingPicker = show;
    emit panelsChanged();
}

void Navigation::setNotice(const std::optional<AppNotice> &notice)
{
    m_notice = notice;
    emit noticeChanged();
}

// The request's value is the array index, so another Request needs a larger m_counters. The first
// bump emits 1.
void Navigation::bump(Request r)
{
    const int value = ++m_counters[int(r)];
    emit requested(r, value);
}

void Navigation::setTaskTab(TaskTab tab)
{
    m_taskTab = tab;
    emit taskOptionsChanged();
}

void Navigation::setTaskSearch(const QString &query)
{
    m_taskSearch = query;
    emit taskOptionsChanged();
}

void Navigation::setTaskSort(TaskSort sort)
{
    m_taskSort = sort;
    emit taskOptionsChanged();
}

void Navigation::setTaskSortAscending(bool ascending)
{
    m_taskSortAscending = ascending;
    emit taskOptionsChanged();
}

} // namespace mirvo
