// The edit path the editor's own rules take: one change of the text, one undo step.
#include "ui/editor/view/CheckboxTextView.h"

#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

namespace mirvo {

bool CheckboxTextView::replaceText(TextRange range, const QString &with, qsizetype caret)
{
    if (!replaceAsStep(range, with))
        return false;
    placeCaret(caret);
    return true;
}

bool CheckboxTextView::replaceAsStep(TextRange range, const QString &with)
{
    const qsizetype n = document()->characterCount() - 1;
    if (isReadOnly() || range.location < 0 || range.length < 0 || range.end() > n)
        return false;
    // A rewrite is never joined to the typing before or after it, so that one undo takes back
    // just the rewrite.
    QScopedValueRollback<bool> typing(m_typing, false);
    m_history.breakTyping();
    QTextCursor c(document());
    c.setPosition(int(range.location));
    c.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    c.insertText(with);
    m_history.breakTyping();
    return true;
}

void CheckboxTextView::placeCaret(qsizetype pos)
{
    QTextCursor c(document());
    c.setPosition(int(std::clamp<qsizetype>(pos, 0, document()->characterCount() - 1)));
    setTextCursor(c);
}

} // namespace mirvo
