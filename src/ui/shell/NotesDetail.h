#pragma once

#include <QWidget>

class QStackedWidget;

namespace mirvo {

class AppState;
class EditorEmptyState;
class FolderListView;
class LinkGraphView;

// The detail column in notes mode: the open note (or the empty state while none is open), or the
// list of what the browse scope names, with the status line at the foot.
class NotesDetail : public QWidget
{
    Q_OBJECT
public:
    explicit NotesDetail(AppState &state, QWidget *parent = nullptr);

    // "editor", "empty" (no note open), "list", "graph" or "placeholder".
    QString shownContent() const;

private:
    void follow();

    AppState &m_state;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_editor = nullptr;
    EditorEmptyState *m_empty = nullptr;
    FolderListView *m_folderList = nullptr;
    QWidget *m_other = nullptr;
    LinkGraphView *m_graph = nullptr;
};

} // namespace mirvo
