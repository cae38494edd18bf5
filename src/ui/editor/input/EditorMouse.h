#pragma once

class QMouseEvent;

namespace mirvo {

class CheckboxTextView;

// The editor's mouse: the text view hands every press, move, release and double click here.
// Placing the caret, selecting and dragging are the plain text edit's own and all it does so far;
// what a click on the editor's drawn parts does (a task's status box, a link, a chip, a
// transcript's fold marker) belongs here.
class EditorMouse
{
public:
    explicit EditorMouse(CheckboxTextView &view);

    void press(QMouseEvent *e);
    void move(QMouseEvent *e);
    void release(QMouseEvent *e);
    void doubleClick(QMouseEvent *e);

private:
    CheckboxTextView &m_view;
};

} // namespace mirvo
