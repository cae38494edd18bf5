/*
 * Chooses one page of a stack from two things, the browse scope and whether a note is open. Both
 * signals lead to follow, which reads the present state anew, so their order and number don't
 * matter. A scope wins over an open note. The graph is the one page built on entry and destroyed
 * on leaving.
 */
#include "ui/shell/NotesDetail.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/graph/LinkGraphView.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/shell/EditorEmptyState.h"
#include "ui/shell/PlaceholderPane.h"
#include "ui/shell/StatusLine.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

NotesDetail::NotesDetail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new NoteTabBar(state, this));
    m_stack = new QStackedWidget(this);
    // The view comes from the shared host and is not created here; adding it to the stack makes
    // the stack its parent.
    m_editor = EditorHost::shared().view(state);
    m_empty = new EditorEmptyState(state.note(), this);
    m_folderList = new FolderListView(state, this);
    m_other = new PlaceholderPane(QStringLiteral("scopePlaceholder"), L("This view is not built yet."), this);
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_folderList);
    m_stack->addWidget(m_other);
    layout->addWidget(m_stack, 1);
    layout->addWidget(new StatusLine(state.status(), false, this));
    connect(&m_state.navigation(), &Navigation::browseScopeChanged, this, &NotesDetail::follow);
    // Opening and closing a note both hand the editor a new text.
    connect(&m_state.note(), &OpenNote::editorReloadTokenChanged, this, &NotesDetail::follow);
    follow();
}

void NotesDetail::follow()
{
    const auto &scope = m_state.navigation().browseScope();
    // Every visit to the graph starts its layout afresh.
    const bool graph = scope && scope->kind() == BrowseScope::Kind::graph;
    if (!graph && m_graph) {
        m_stack->removeWidget(m_graph);
        m_graph->deleteLater();
        // deleteLater destroys the view only once control is back in the event loop, so the
        // pointer is cleared now and the next visit builds a new graph.
        m_graph = nullptr;
    }
    if (graph) {
        // A signal that arrives while the graph is shown keeps the present view and its layout.
        if (!m_graph) {
            m_graph = new LinkGraphView(m_state, this);
            m_stack->addWidget(m_graph);
        }
        m_stack->setCurrentWidget(m_graph);
        return;
    }
    // Without a scope, the open file alone decides between the editor and the empty state.
    if (!scope) {
        m_stack->setCurrentWidget(m_state.note().openedFile() ? m_editor : static_cast<QWidget *>(m_empty));
        return;
    }
    switch (scope->kind()) {
    case BrowseScope::Kind::tasks:
    case BrowseScope::Kind::recordings:
        m_stack->setCurrentWidget(m_other);
        return;
    default:
        // Kinds without a case of their own go to the folder list, which gets its scope before it
        // is shown.
        m_folderList->setScope(*scope);
        m_stack->setCurrentWidget(m_folderList);
        return;
    }
}

QString NotesDetail::shownContent() const
{
    if (m_stack->currentWidget() == m_editor)
        return QStringLiteral("editor");
    if (m_stack->currentWidget() == m_empty)
        return QStringLiteral("empty");
    if (m_stack->currentWidget() == m_folderList)
        return QStringLiteral("list");
    if (m_graph && m_stack->currentWidget() == m_graph)
        return QStringLiteral("graph");
    return QStringLiteral("placeholder");
}

} // namespace mirvo
