#pragma once

#include <QPoint>
#include <QtGlobal>

#include <optional>

class QMouseEvent;

namespace mirvo {

class CheckboxTextView;

// The editor's mouse: the text view hands every press, move, release and double click here.
// Placing the caret, selecting and dragging are the plain text edit's own and all it does so far;
// a click on a drawing embed opens the drawing; what a click on the editor's other drawn parts does
// (a task's status box, a link, a chip, a transcript's fold marker) belongs here.
class EditorMouse
{
public:
    explicit EditorMouse(CheckboxTextView &view);

    void press(QMouseEvent *e);
    void move(QMouseEvent *e);
    void release(QMouseEvent *e);
    void doubleClick(QMouseEvent *e);

    // The character under a point of the viewport; none off the text.
    std::optional<qsizetype> characterAt(QPoint viewportPoint) const;

private:
    CheckboxTextView &m_view;
};

} // namespace mirvo
