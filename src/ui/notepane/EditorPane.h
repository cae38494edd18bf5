#pragma once

#include "core/appstate/BrowseScope.h"
#include "ui/notepane/NotePanePorts.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace mirvo {

class EditorEmptyState;
struct EditorPorts;
class FolderListView;
class LinkGraphView;
class NoteHeader;
class PaneFooter;

// The detail column in notes mode, top to bottom: the place of the note tab bar, the header of the
// open note (cover, emoji row, meta line), the content, and the footer pinned below. The content
// is the open note's editor, the empty state while none is open, or what the sidebar's browse
// scope lists, which replaces the editor (and the header) even while a note is selected. The pane
// holds nothing of its own: it follows its ports' change signals and updates its widgets.
class EditorPane : public QWidget
{
    Q_OBJECT
public:
    explicit EditorPane(NotePanePorts ports, QWidget *parent = nullptr);

    // "editor", "empty" (no note open), "list", "graph", "tasks" or "recordings".
    QString shownContent() const;
    bool headerShown() const;
    NoteHeader &header() { return *m_header; }
    PaneFooter &footer() { return *m_footer; }

    // The note tab bar's place at the top of the pane; shown by the rule of tabBarWanted().
    QWidget &tabBarSlot() { return *m_tabBarSlot; }
    QVBoxLayout &tabBarSlotLayout() { return *m_tabBarSlotLayout; }
    // Two or more tabs, or one tab while no browse scope is listed.
    bool tabBarWanted() const;

private:
    void follow();
    void followContent();
    // The view of a visit to a scope that starts afresh each time: made on entry, dropped on leave.
    template<typename View, typename Make> void keepOnlyWhile(bool shown, View *&view, Make make);

    NotePanePorts m_ports;
    // ---- the note tab bar goes into this slot ----
    QWidget *m_tabBarSlot = nullptr;
    QVBoxLayout *m_tabBarSlotLayout = nullptr;
    NoteHeader *m_header = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_editor = nullptr;
    EditorEmptyState *m_empty = nullptr;
    FolderListView *m_folderList = nullptr;
    LinkGraphView *m_graph = nullptr;
    QWidget *m_overview = nullptr;
    QWidget *m_recordings = nullptr;
    std::optional<BrowseScope> m_listedScope;
    PaneFooter *m_footer = nullptr;
};

} // namespace mirvo
