#include "ui/editor/input/DeletionRules.h"

#include "ui/editor/input/TaskChipLookup.h"
#include "ui/editor/input/TaskPrefix.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QTextBlock>
#include <QTextDocument>

namespace mirvo {

DeletionRules::DeletionRules(CheckboxTextView &view)
    : m_view(view)
{ }

bool DeletionRules::deleteBackward()
{
    return removeChipAtCaret(true) || removeTaskPrefixByBackspace();
}

bool DeletionRules::deleteForward()
{
    return removeChipAtCaret(false);
}

bool DeletionRules::stopsAtFrontmatter() const
{
    const QTextCursor c = m_view.textCursor();
    const qsizetype bodyStart = m_view.hiddenFrontmatterEnd();
    return !c.hasSelection() && bodyStart > 0 && c.position() == bodyStart;
}

bool DeletionRules::removeChipAtCaret(bool backward)
{
    const QTextCursor c = m_view.textCursor();
    if (c.hasSelection() || !m_view.liveRenderOn())
        return false;
    const qsizetype caret = c.position();
    const QTextDocument &doc = *m_view.document();
    const auto chip = TaskChipLookup::taskChipRange(doc, backward ? caret - 1 : caret);
    if (!chip || (backward ? chip->end() != caret : chip->location != caret))
        return false;
    TextRange range = *chip;
    // The blank that set the chip apart goes with it.
    if (range.location > 0 && doc.characterAt(int(range.location - 1)) == u' ')
        range = { range.location - 1, range.length + 1 };
    return m_view.replaceText(range, QString(), range.location);
}

bool DeletionRules::removeTaskPrefixByBackspace()
{
    const QTextCursor c = m_view.textCursor();
    if (c.hasSelection())
        return false;
    const auto prefix = TaskPrefix::of(c.block());
    const qsizetype caret = c.position();
    if (!prefix || caret <= prefix->indentEnd || caret > prefix->prefixEnd)
        return false;
    // The indent stays: the line is plain indented text afterwards.
    return m_view.replaceText(
        { prefix->indentEnd, prefix->prefixEnd - prefix->indentEnd }, QString(), prefix->indentEnd);
}

} // namespace mirvo
