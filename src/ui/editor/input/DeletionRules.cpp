/*
 * Lets the DeleteKeys rules try a deletion on the caret's line before the standard one. A key
 * counts as handled only when a rule gave a result and RuleEdits::apply reported success.
 */
#include "ui/editor/input/DeletionRules.h"

#include "core/markdown/DeleteKeys.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/RuleEdits.h"

#include <QTextEdit>

namespace mirvo {

DeletionRules::DeletionRules(EditorSurface &view)
    : m_view(view)
{ }

bool DeletionRules::deleteBackward()
{
    const TextEdit edit = RuleEdits::caretLine(m_view);
    const auto result = DeleteKeys::backspace(edit, RuleEdits::chips(m_view, edit));
    return result && RuleEdits::apply(m_view, edit, *result);
}

bool DeletionRules::deleteForward()
{
    const TextEdit edit = RuleEdits::caretLine(m_view);
    const auto result = DeleteKeys::deleteForward(edit, RuleEdits::chips(m_view, edit));
    return result && RuleEdits::apply(m_view, edit, *result);
}

bool DeletionRules::stopsAtFrontmatter() const
{
    const QTextCursor c = m_view.textEdit().textCursor();
    const qsizetype bodyStart = m_view.hiddenFrontmatterEnd();
    // Without the test for > 0, a caret at the very start of a note with no hidden block would
    // match. A selection is let through, as deleting it does not reach for the character before
    // the caret.
    return !c.hasSelection() && bodyStart > 0 && c.position() == bodyStart;
}

} // namespace mirvo
