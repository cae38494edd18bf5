#include "ui/editor/input/EditorMouse.h"

#include "ui/editor/view/CheckboxTextView.h"

#include <QMouseEvent>

namespace mirvo {

EditorMouse::EditorMouse(CheckboxTextView &view)
    : m_view(view)
{ }

void EditorMouse::press(QMouseEvent *e)
{
    // A click into the text ends the completion where it stands.
    m_view.m_completion.close();
    m_view.QTextEdit::mousePressEvent(e);
}

void EditorMouse::move(QMouseEvent *e)
{
    m_view.QTextEdit::mouseMoveEvent(e);
}

void EditorMouse::release(QMouseEvent *e)
{
    m_view.QTextEdit::mouseReleaseEvent(e);
}

void EditorMouse::doubleClick(QMouseEvent *e)
{
    m_view.QTextEdit::mouseDoubleClickEvent(e);
}

} // namespace mirvo
