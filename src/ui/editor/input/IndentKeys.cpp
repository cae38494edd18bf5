#include "ui/editor/input/IndentKeys.h"

#include "core/markdown/TabKey.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/RuleEdits.h"

namespace mirvo {

IndentKeys::IndentKeys(EditorSurface &view)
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
