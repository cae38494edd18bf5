#pragma once

#include "core/tasks/TaskMeta.h"
#include "core/text/TextRange.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace mirvo {

class EditorSurface;

// The editor's two popovers, one open at a time: the task-meta editor below a task's date chip
// and the preview of an event the note links to. The panel hangs below its anchor and closes on
// a click or scroll anywhere outside it and what it opened (menus, its own popovers); the click
// that closes it still acts where it lands.
class EditorPopovers : public QObject
{
    Q_OBJECT
public:
    explicit EditorPopovers(EditorSurface &view);
    ~EditorPopovers() override;

    // Opens the task-meta editor for the task tail holding the character; false when there is
    // none or the view has no window.
    bool showTaskMetaEditor(qsizetype characterIndex);
    // Writes a tail into the range, with the blank before it as the tail needs; one undo step.
    void writeTaskMeta(const TaskMeta &meta, TextRange range);
    // Opens the preview of the event the clicked line links to (its event-note marker, or on a
    // chip or "**Termin:**" line the note's first one); false when there is none or it is gone.
    bool showEventPreview(qsizetype characterIndex, QPointF viewportPoint);
    void dismiss();

    // The open panel, and where its arrow points from its left edge.
    QWidget *panel() const { return m_panel; }
    int arrowOffset() const { return m_arrowOffset; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hosts the content below the anchor (viewport coordinates). The content is built once the
    // arrow's place is known.
    bool present(const QRectF &anchor, int width, int fallbackHeight,
        const std::function<QWidget *(int arrowOffset)> &content);
    // Sizes the open panel to its content's height and places it at its anchor again: at opening
    // and whenever the content grows or shrinks (a chip row that wraps, say).
    void fit();
    QRectF anchorFor(TextRange range) const;
    bool insidePanel(QObject *watched) const;
    // Saves at once, so that the file and a linked event never disagree for long.
    void save();

    EditorSurface &m_view;
    QPointer<QWidget> m_panel;
    int m_arrowOffset = 0;
    bool m_watching = false;
    bool m_fitQueued = false;
    // Where the open panel hangs: its anchor in screen coordinates, the screen's free area, its
    // width and the height it takes when its content gives none.
    QRectF m_anchor;
    QRect m_available;
    int m_width = 0;
    int m_fallbackHeight = 0;
};

} // namespace mirvo
