#pragma once

namespace mirvo {

class EditorSurface;

// Backspace and Delete on the view: the rules (DeleteKeys) over the caret's line, with the
// styler's chips; and Backspace stops at a hidden frontmatter block.
class DeletionRules
{
public:
    explicit DeletionRules(EditorSurface &view);

    // True when the rule removed something (the standard deletion then does not run).
    bool deleteBackward();
    bool deleteForward();
    // True when the caret stands at the start of the body below a hidden frontmatter block,
    // where a deletion backwards would join the body to the block's closing line.
    bool stopsAtFrontmatter() const;

private:
    EditorSurface &m_view;
};

} // namespace mirvo
