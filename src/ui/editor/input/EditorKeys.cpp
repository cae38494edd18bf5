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
    // While the completion list is up, it takes the keys that work it.
    if (m_view.m_completion.keyPress(*e))
        return;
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
    const QString before = m_view.m_mirror;
    m_view.QTextEdit::keyPressEvent(e);
    if (!before.isSharedWith(m_view.m_mirror))
        handOverToCompletion(e->text());
}

void EditorKeys::handOverToCompletion(const QString &inserted)
{
    // Typed text may open a list or filter the open one; anything else that changed the text
    // (a deletion, a line break) only makes the open list follow.
    if (!inserted.isEmpty() && inserted.at(0).isPrint())
        m_view.m_completion.inserted(inserted);
    else
        m_view.m_completion.deleted();
}

void EditorKeys::inputMethod(QInputMethodEvent *e)
{
    // Composed text is typing too: it joins the undo step of the keys typed around it.
    QScopedValueRollback<bool> typing(m_view.m_typing, true);
    const QString before = m_view.m_mirror;
    m_view.QTextEdit::inputMethodEvent(e);
    if (!before.isSharedWith(m_view.m_mirror))
        handOverToCompletion(e->commitString());
}

} // namespace mirvo
