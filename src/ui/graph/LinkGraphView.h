#pragma once

#include "core/graph/GraphLayout.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mirvo {

class IndexResults;
class Navigation;
class OpenNote;
class StatusModel;
class GraphCanvas;

// The link graph pane: a toolbar with a summary, the "Tags" and "Linked only" options (kept in the
// user defaults) and "Center", over the canvas. The graph is rebuilt from the note index when the
// view appears and whenever the notes, the hashtags or an option change; each new view starts its
// layout afresh.
class LinkGraphView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kShowTagsKey = "graph.showTags";
    static constexpr const char *kOnlyLinkedKey = "graph.onlyLinked";

    LinkGraphView(IndexResults &index, OpenNote &note, Navigation &navigation, StatusModel &status,
        QWidget *parent = nullptr);

    GraphLayout &layout() { return m_layout; }
    GraphCanvas &canvas() { return *m_canvas; }
    QString summary() const;
    bool showTags() const;
    bool onlyLinked() const;
    void setShowTags(bool on);
    void setOnlyLinked(bool on);
    bool placeholderShown() const;
    bool centerEnabled() const;
    // What a click on the node does: open the note, list the tag's notes, or say the note is missing.
    void openNode(int index);
    int rebuildCount() const { return m_rebuilds; }

private:
    void rebuild();
    void scheduleRebuild();
    void hashTagsChanged();
    void refreshChrome();

    IndexResults &m_index;
    OpenNote &m_note;
    Navigation &m_navigation;
    StatusModel &m_status;
    GraphLayout m_layout;
    GraphCanvas *m_canvas = nullptr;
    QLabel *m_summary = nullptr;
    QCheckBox *m_tags = nullptr;
    QCheckBox *m_linked = nullptr;
    QPushButton *m_center = nullptr;
    QWidget *m_placeholder = nullptr;
    QStringList m_tagTexts;
    int m_rebuilds = 0;
    bool m_rebuildPending = false;
};

} // namespace mirvo
