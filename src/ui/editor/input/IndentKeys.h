#pragma once

namespace mirvo {

class EditorSurface;

// Tab and Shift+Tab on the view: the rule (TabKey) over the note's text, the lines it moves one
// undo step together.
class IndentKeys
{
public:
    explicit IndentKeys(EditorSurface &view);

    // +1 for Tab, -1 for Shift+Tab. True when the key is taken: the lines moved, or the caret is
    // on a list or task line that cannot move (no tab character goes into a list).
    bool tabPressed(int direction);

private:
    EditorSurface &m_view;
};

} // namespace mirvo
