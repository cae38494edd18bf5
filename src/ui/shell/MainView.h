#pragma once

#include "ui/state/WidthRules.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace mirvo {

class AppState;
class EditorFormatBarCompact;
class FileTreePane;
class SearchToolbarItem;
class EditorPane;
class RecordingServices;

// The window's content: sidebar, detail and the planning panel on the right, each switched by the
// window mode. The panel's visibility and width persist; the width rules hide and show the panel
// and collapse the sidebar as the window narrows.
class MainView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSidebarMin = 250;
    static constexpr int kSidebarIdeal = 280;
    static constexpr int kSidebarMax = 400;

    // A view without a recording road (none offered: tests of other views).
    explicit MainView(AppState &state, QWidget *parent = nullptr);
    // The record button, the recordings library and the editor's recording box work through
    // `recording`.
    MainView(AppState &state, RecordingServices *recording, QWidget *parent = nullptr);

    FileTreePane &fileTree() { return *m_fileTree; }
    // The toolbar's vault search, bound to the state's query.
    QLineEdit &searchField();
    SearchToolbarItem &searchItem() { return *m_search; }
    EditorFormatBarCompact &formatBar() { return *m_formatBar; }
    const WidthRules::Panels &panels() const { return m_rules.panels(); }
    bool planningPanelShown() const;
    bool sidebarShown() const;

    void toggleSidebar();
    void setShowPlanning(bool show);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSidebarColumn();
    QWidget *buildDetailColumn();
    QWidget *buildInspectorColumn();
    void addTaskButtons(QWidget *bar, QHBoxLayout *row, bool detailColumn);
    void followMode();
    void applyPanels();
    void panelResized();

    AppState &m_state;
    RecordingServices *m_recording = nullptr;
    WidthRules m_rules;
    int m_inspectorWidth = 320;
    QSplitter *m_splitter = nullptr;
    QWidget *m_sidebar = nullptr;
    QWidget *m_inspector = nullptr;
    QStackedWidget *m_sidebarStack = nullptr;
    QStackedWidget *m_detailStack = nullptr;
    QStackedWidget *m_detailTools = nullptr;
    FileTreePane *m_fileTree = nullptr;
    EditorPane *m_editorPane = nullptr;
    QToolButton *m_notesButton = nullptr;
    QToolButton *m_planningButton = nullptr;
    QToolButton *m_panelToggle = nullptr;
    SearchToolbarItem *m_search = nullptr;
    EditorFormatBarCompact *m_formatBar = nullptr;
};

} // namespace mirvo
