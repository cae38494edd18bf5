#include "ui/notepane/EditorPane.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/vault/Vault.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/graph/LinkGraphView.h"
#include "ui/notepane/DrawingWindow.h"
#include "ui/notepane/EditorEmptyState.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/NoteTabBar.h"
#include "ui/notepane/PaneFooter.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mirvo {

EditorPane::EditorPane(NotePanePorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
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
    m_tabBarSlotLayout->addWidget(new NoteTabBar(ports, m_tabBarSlot));
    layout->addWidget(m_tabBarSlot);

    m_header = new NoteHeader(ports, this);
    layout->addWidget(m_header);

    m_stack = new QStackedWidget(this);
    CheckboxTextView *editor = ports.editor();
    m_editor = editor;
    // A click on a drawing embed opens the drawing window over the primary vault.
    editor->setDrawingPreviewHook(
        [weak = QPointer<StatusModel>(&ports.status), vault = ports.vault](const QString &relativePath) {
            if (weak)
                DrawingWindow::present(vault(), *weak, relativePath);
        });
    m_empty = new EditorEmptyState(ports.note, ports.vaults, this);
    m_folderList = new FolderListView(ports.folderList, this);
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_folderList);
    layout->addWidget(m_stack, 1);

    m_footer = new PaneFooter(ports, this);
    layout->addWidget(m_footer);

    connect(&m_ports.navigation, &Navigation::browseScopeChanged, this, &EditorPane::follow);
    OpenNote &note = m_ports.note;
    // Opening and closing a note both hand the editor a new text; a frontmatter write reloads it.
    connect(&note, &OpenNote::editorReloadTokenChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::selectedFileChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::openTabsChanged, this, &EditorPane::follow);
    connect(&note, &OpenNote::fileContentChanged, this, &EditorPane::follow);
    // The meta line's modification time and vault name.
    connect(&m_ports.index, &IndexResults::allNotesChanged, this, &EditorPane::follow);
    connect(&m_ports.vaults, &VaultRuntimes::vaultsChanged, this, &EditorPane::follow);
    follow();
}

bool EditorPane::tabBarWanted() const
{
    const qsizetype tabs = m_ports.note.openTabs().size();
    return tabs >= 2 || (tabs == 1 && !m_ports.navigation.browseScope());
}

void EditorPane::follow()
{
    PerfSpan span("viewEditorPane", 0);
    m_tabBarSlot->setVisible(tabBarWanted());
    const bool scope = m_ports.navigation.browseScope().has_value();
    const std::optional<QString> &selected = m_ports.note.selectedFile();
    const bool header = selected && !scope;
    m_header->setVisible(header);
    if (header)
        m_header->follow();
    m_footer->follow(header ? selected : std::nullopt);
    followContent();
}

template<typename View, typename Make> void EditorPane::keepOnlyWhile(bool shown, View *&view, Make make)
{
    if (!shown && view) {
        m_stack->removeWidget(view);
        view->deleteLater();
        view = nullptr;
    }
    if (!shown)
        return;
    if (!view) {
        view = make();
        m_stack->addWidget(view);
    }
    m_stack->setCurrentWidget(view);
}

void EditorPane::followContent()
{
    const auto &scope = m_ports.navigation.browseScope();
    // Every visit to the graph starts its layout afresh, every visit to the task overview its
    // choices.
    const bool graph = scope && scope->kind() == BrowseScope::Kind::graph;
    const bool tasks = scope && scope->kind() == BrowseScope::Kind::tasks;
    // The recordings are read afresh on every visit; the list is never kept in the background.
    const bool recordings = scope && scope->kind() == BrowseScope::Kind::recordings;
    keepOnlyWhile(graph, m_graph, [this] {
        return new LinkGraphView(m_ports.index, m_ports.note, m_ports.navigation, m_ports.status, this);
    });
    keepOnlyWhile(tasks, m_overview, [this] { return m_ports.taskOverview(this); });
    keepOnlyWhile(recordings, m_recordings, [this] { return m_ports.recordingsLibrary(this); });
    if (graph || tasks || recordings)
        return;
    if (!scope) {
        m_stack->setCurrentWidget(m_ports.note.openedFile() ? m_editor : static_cast<QWidget *>(m_empty));
        return;
    }
    // The list keeps its filter while the pane follows other changes of the state.
    if (m_listedScope != scope || m_stack->currentWidget() != m_folderList)
        m_folderList->setScope(*scope);
    m_listedScope = scope;
    m_stack->setCurrentWidget(m_folderList);
}

QString EditorPane::shownContent() const
{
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
    return !m_header->isHidden();
}

} // namespace mirvo
