#include "ui/editor/input/EditorKeys.h"

#include "ui/editor/input/FormatKeys.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace mirvo {

EditorKeys::EditorKeys(CheckboxTextView &view)
    : m_view(view)
{ }

bool EditorKeys::leavesToMenus(const QKeyEvent &e) const
{
    // The text edit claims Ctrl+K (delete to the line's end) before the menus see it; the
    // editor's own command for it lives in the menu.
    return e.key() == Qt::Key_K && e.modifiers() == Qt::ControlModifier;
}

void EditorKeys::keyPress(QKeyEvent *e)
{
    // The document keeps no history; the editor's own undoes and redoes.
    if (e->matches(QKeySequence::Undo)) {
        m_view.undo();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        m_view.redo();
        return;
    }
    if (const auto command = FormatKeys::commandFor(*e)) {
        m_view.applyBlockCommand(*command);
        return;
    }
    QScopedValueRollback<bool> typing(m_view.m_typing, true);
    // Shift+Return would put a line separator (U+2028) into the note; a note knows only line ends.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"),
            e->isAutoRepeat(), ushort(e->count()));
        m_view.QTextEdit::keyPressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    m_view.QTextEdit::keyPressEvent(e);
}

void EditorKeys::inputMethod(QInputMethodEvent *e)
{
    // Composed text is typing too: it joins the undo step of the keys typed around it.
    QScopedValueRollback<bool> typing(m_view.m_typing, true);
    m_view.QTextEdit::inputMethodEvent(e);
}

} // namespace mirvo
