#include "ui/editor/input/IndentKeys.h"

#include "core/markdown/TabKey.h"
#include "ui/editor/input/RuleEdits.h"
#include "ui/editor/view/CheckboxTextView.h"

namespace mirvo {

IndentKeys::IndentKeys(CheckboxTextView &view)
    : m_view(view)
{ }

bool IndentKeys::tabPressed(int direction)
{
    const TextEdit edit = RuleEdits::whole(m_view);
    const auto result = TabKey::press(edit, direction);
    if (!result)
        return false;
    RuleEdits::apply(m_view, edit, *result);
    return true;
}

} // namespace mirvo
