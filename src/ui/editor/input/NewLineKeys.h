#pragma once

namespace mirvo {

class EditorSurface;

// Return on the view: the rule (ReturnKey) over the note's text, its edit made as one undo step.
class NewLineKeys
{
public:
    explicit NewLineKeys(EditorSurface &view);

    // True when the rule took the key; otherwise the standard line break follows.
    bool returnPressed();

private:
    EditorSurface &m_view;
};

} // namespace mirvo
