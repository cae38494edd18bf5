#pragma once

#include <QPoint>
#include <QPointF>
#include <QtGlobal>

#include <optional>

class QMouseEvent;

namespace mirvo {

class EditorSurface;

// The editor's mouse: the text view hands every press, move, release and double click here.
// A plain left click is tried, in this order, on a task's box (or its prefix up to the closing
// bracket), the fold zone right of a transcript heading, a drawing embed, a chip, a wikilink, a
// link and a line that links an event; anything else places the caret as the plain text edit
// does. Over clickable parts the pointer becomes a hand.
class EditorMouse
{
public:
    explicit EditorMouse(EditorSurface &view);

    void press(QMouseEvent *e);
    void move(QMouseEvent *e);
    void release(QMouseEvent *e);
    void doubleClick(QMouseEvent *e);
    // The pointer's shape for where it rests now, after the text under it changed without a move
    // (another tab's note shown). Taken once the view has painted that text: a note taken back
    // from its tab is laid out anew in steps, and before its first paint the layout cannot tell
    // what is shown without laying out the whole note.
    void followPointer() { m_followAfterPaint = true; }
    // Called at the end of each paint of the view.
    void painted();

    // The character under a point of the viewport; none off the text.
    std::optional<qsizetype> characterAt(QPoint viewportPoint) const;

    // A click at a point of the viewport; true when one of the editor's parts took it.
    bool click(QPointF point);
    // Cycles the status of the task whose box or prefix is under the point.
    bool toggleCheckbox(QPointF point);

private:
    // Sets the hand or the text cursor for a point of the viewport; true for the hand.
    bool showHandAt(QPointF point);
    bool openLink(const QString &target);

    EditorSurface &m_view;
    bool m_followAfterPaint = false;
};

} // namespace mirvo
