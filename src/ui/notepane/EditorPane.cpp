/*
 * Arranges the note column and brings it in line with the application state. The signals connected
 * in the constructor lead to follow, which reads the state anew, sets the tab bar slot, header and
 * footer, and leaves the choice of page to followContent. Three pages of the stack live as long as
 * the pane: editor, empty state and folder list. The graph, task overview and recordings pages are
 * created and dropped by keepOnlyWhile, so their pointers are null outside a visit.
 */
#include "ui/notepane/EditorPane.h"

#include "core/appstate/AppState.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/graph/LinkGraphView.h"
#include "ui/notepane/DrawingWindow.h"
#include "ui/notepane/EditorEmptyState.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/notepane/PaneFooter.h"
#include "ui/recording/RecordingsLibraryView.h"
#include "ui/tasks/overview/TaskOverviewView.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

EditorPane::EditorPane(AppState &state, const EditorPorts &editorPorts, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("editorPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabBarSlot = new QWidget(this);
    m_tabBarSlot->setObjectName(QStringLiteral("noteTabBarSlot"));
    m_tabBarSlotLayout = new QVBoxLayout(m_tabBarSlot);
    m_tabBarSlotLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBarSlotLayout->setSpacing(0);
    m_tabBarSlotLayout->addWidget(new NoteTabBar(state, m_tabBarSlot));
    layout->addWidget(m_tabBarSlot);

    m_header = new NoteHeader(state, this);
    layout->addWidget(m_header);

    m_stack = new QStackedWidget(this);
    CheckboxTextView *editor = EditorHost::shared().view(editorPorts);
    m_editor = editor;
    // A click on a drawing embed opens the drawing window over the state's vault.
    editor->setDrawingPreviewHook([weak = QPointer<AppState>(&state)](const QString &relativePath) {
        // The hook is stored in an editor that comes from a shared host. Should the state be gone
        // when a click arrives, the weak pointer is null and the click does nothing.
        if (weak)
            DrawingWindow::present(*weak, relativePath);
    });
    m_empty = new EditorEmptyState(state, this);
    m_folderList = new FolderListView(state, this);
    // Adding a page makes the stack its Qt parent, whichever parent it was created with.
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_folderList);
    layout->addWidget(m_stack, 1);

    m_footer = new PaneFooter(state, this);
    layout->addWidget(m_footer);

    connect(&m_state.navigation(), &Navigation::browseScopeChanged, this, &EditorPane::follow);
    OpenNote &note = m_state.note();
    // Opening and closing a note both hand the editor a new text; a frontmatter write reloads it.
    connect(&note, &OpenNote::editorReloadTokenChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::selectedFileChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::openTabsChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::fileContentChanged, this, &EditorPane::follow);
    // The meta line's modification time and vault name.
    connect(&m_state.index(), &IndexResults::allNotesChanged, this, &EditorPane::follow);
    connect(&m_state.vaults(), &VaultRuntimes::vaultsChanged, this, &EditorPane::follow);
    // The signals report changes only, so the first state is applied here, once all the widgets
    // that follow touches exist.
    follow();
}

bool EditorPane::tabBarWanted() const
{
    // Without tabs the bar is hidden in either case. With one tab it disappears when the graph
    // opens; with two it stays.
    const qsizetype tabs = m_state.note().openTabs().size();
    return tabs >= 2 || (tabs == 1 && !m_state.navigation().browseScope());
}

void EditorPane::follow()
{
    PerfSpan span("viewEditorPane", 0);
    m_tabBarSlot->setVisible(tabBarWanted());
    const bool scope = m_state.navigation().browseScope().has_value();
    const std::optional<QString> &selected = m_state.note().selectedFile();
    // A selected note alone is not enough: an active browse scope hides the header, and the footer
    // is then given no note either.
    const bool header = selected && !scope;
    m_header->setVisible(header);
    if (header)
        m_header->follow();
    m_footer->follow(header ? selected : std::nullopt);
    followContent();
}

template<typename View> void EditorPane::keepOnlyWhile(bool shown, View *&view)
{
    // Shorthand for views whose constructor takes just the state and a parent; other views pass
    // their own maker to the overload below.
    keepOnlyWhile(shown, view, [this] { return new View(m_state, this); });
}

template<typename View, typename Make> void EditorPane::keepOnlyWhile(bool shown, View *&view, Make make)
{
    if (!shown && view) {
        m_stack->removeWidget(view);
        // Deleted later, not at once, because the scope change may stem from a click inside this
        // very view, whose handler is still running. The pointer is cleared right away so that the
        // next visit builds a new view.
        view->deleteLater();
        view = nullptr;
    }
    if (!shown)
        return;
    // During a visit follow runs again for unrelated changes; the existing view is then kept along
    // with what the user did in it.
    if (!view) {
        view = make();
        m_stack->addWidget(view);
    }
    m_stack->setCurrentWidget(view);
}

void EditorPane::followContent()
{
    const auto &scope = m_state.navigation().browseScope();
    // Every visit to the graph starts its layout afresh, every visit to the task overview its
    // choices.
    const bool graph = scope && scope->kind() == BrowseScope::Kind::graph;
    const bool tasks = scope && scope->kind() == BrowseScope::Kind::tasks;
    // The recordings are read afresh on every visit; the list is never kept in the background.
    const bool recordings = scope && scope->kind() == BrowseScope::Kind::recordings;
    // All three calls run before the return, so the view being left is dropped even when another
    // takes its place. Going from tasks to graph, the first call creates and shows the graph and
    // the second removes the overview. A scope has one kind, so at most one flag is true.
    keepOnlyWhile(graph, m_graph);
    keepOnlyWhile(tasks, m_overview);
    keepOnlyWhile(
        recordings, m_recordings, [this] { return new RecordingsLibraryView(m_state, true, this); });
    if (graph || tasks || recordings)
        return;
    // The page depends on openedFile, whereas the header in follow depends on selectedFile.
    if (!scope) {
        m_stack->setCurrentWidget(m_state.note().openedFile() ? m_editor : static_cast<QWidget *>(m_empty));
        return;
    }
    // The list keeps its filter while the pane follows other changes of the state.
    if (m_listedScope != scope || m_stack->currentWidget() != m_folderList)
        m_folderList->setScope(*scope);
    // Not reset when the scope ends. Returning from the editor to the same scope still calls
    // setScope, because the list is not the current page at that moment.
    m_listedScope = scope;
    m_stack->setCurrentWidget(m_folderList);
}

QString EditorPane::shownContent() const
{
    // Read from the stack's current page, with no separate record that could drift from what is
    // displayed.
    if (m_stack->currentWidget() == m_editor)
        return QStringLiteral("editor");
    if (m_stack->currentWidget() == m_empty)
        return QStringLiteral("empty");
    if (m_stack->currentWidget() == m_folderList)
        return QStringLiteral("list");
    if (m_graph && m_stack->currentWidget() == m_graph)
        return QStringLiteral("graph");
    if (m_overview && m_stack->currentWidget() == m_overview)
        return QStringLiteral("tasks");
    if (m_recordings && m_stack->currentWidget() == m_recordings)
        return QStringLiteral("recordings");
    return QString();
}

bool EditorPane::headerShown() const
{
    // isHidden tells what follow last set. isVisible would also be false while the window around
    // the pane has not been shown.
    return !m_header->isHidden();
}

} // namespace mirvo
