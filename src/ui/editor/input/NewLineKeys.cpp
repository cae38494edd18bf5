#include "ui/editor/input/NewLineKeys.h"

#include "core/markdown/ReturnKey.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/RuleEdits.h"

namespace mirvo {

NewLineKeys::NewLineKeys(EditorSurface &view)
    : m_view(view)
{ }

bool NewLineKeys::returnPressed()
{
    const TextEdit edit = RuleEdits::whole(m_view);
    const auto result = ReturnKey::press(edit, m_view.transcriptSections());
    if (!result)
        return false;
    RuleEdits::apply(m_view, edit, *result);
    return true;
}

} // namespace mirvo
