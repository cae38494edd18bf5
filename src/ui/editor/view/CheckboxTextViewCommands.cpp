// The editor's commands: block and formatting commands, tables and find in the note.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/markdown/TableFormat.h"
#include "ui/editor/SlashItem.h"
#include "ui/editor/view/FindBar.h"

namespace mirvo {

const QList<SlashItem> &CheckboxTextView::slashItems()
{
    return SlashItem::all();
}

void CheckboxTextView::applyBlockCommand(const QString &id)
{
    m_commands.apply(id);
}

std::optional<TextRange> CheckboxTextView::tableBlockRange(qsizetype around) const
{
    return TableFormat::blockRange(normalizedText(), around);
}

void CheckboxTextView::performFindPanelAction(int tag)
{
    if (!m_findBar)
        m_findBar = new FindBar(*this);
    m_findBar->performFindPanelAction(tag);
}

} // namespace mirvo
