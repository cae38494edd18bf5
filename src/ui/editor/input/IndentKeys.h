#pragma once

namespace mirvo {

class CheckboxTextView;

// Tab and Shift+Tab on list and task lines: every such line of the selection moves by its indent
// unit (ListIndent), and the caret stays beside the same character.
class IndentKeys
{
public:
    explicit IndentKeys(CheckboxTextView &view);

    // +1 for Tab, -1 for Shift+Tab. True when the key is taken: the lines moved, or the caret is
    // on a list or task line that cannot move (no tab character goes into a list).
    bool tabPressed(int direction);

private:
    bool shiftIndent(int direction);

    CheckboxTextView &m_view;
};

} // namespace mirvo
