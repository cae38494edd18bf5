#include "ui/editor/input/DeletionRules.h"

#include "core/markdown/DeleteKeys.h"
#include "ui/editor/input/RuleEdits.h"
#include "ui/editor/view/CheckboxTextView.h"

namespace mirvo {

DeletionRules::DeletionRules(CheckboxTextView &view)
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
    const QTextCursor c = m_view.textCursor();
    const qsizetype bodyStart = m_view.hiddenFrontmatterEnd();
    return !c.hasSelection() && bodyStart > 0 && c.position() == bodyStart;
}

} // namespace mirvo
