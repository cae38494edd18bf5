#pragma once

namespace mirvo {

class CheckboxTextView;

// Backspace and Delete take a task's chip, and Backspace a task's prefix, as one unit.
class DeletionRules
{
public:
    explicit DeletionRules(CheckboxTextView &view);

    // True when the rule removed something (the standard deletion then does not run).
    bool deleteBackward();
    bool deleteForward();

private:
    bool removeChipAtCaret(bool backward);
    bool removeTaskPrefixByBackspace();

    CheckboxTextView &m_view;
};

} // namespace mirvo
