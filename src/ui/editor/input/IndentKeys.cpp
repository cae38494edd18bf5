#include "ui/editor/input/IndentKeys.h"

#include "core/markdown/LinePatterns.h"
#include "ui/editor/input/ListIndent.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace mirvo {

namespace {

bool isListOrTask(const QTextBlock &block)
{
    const QString text = block.text();
    return LinePatterns::listLinePrefix().match(text).hasMatch()
        || LinePatterns::taskLinePrefix().match(text).hasMatch();
}

} // namespace

IndentKeys::IndentKeys(CheckboxTextView &view)
    : m_view(view)
{ }

bool IndentKeys::tabPressed(int direction)
{
    if (shiftIndent(direction))
        return true;
    const QTextDocument *doc = m_view.document();
    if (doc->isEmpty())
        return false;
    const QTextBlock line = doc->findBlock(m_view.textCursor().selectionStart());
    return line.position() >= m_view.frontmatterEnd() && isListOrTask(line);
}

bool IndentKeys::shiftIndent(int direction)
{
    const QTextDocument *doc = m_view.document();
    if (doc->isEmpty())
        return false;
    const QTextCursor c = m_view.textCursor();
    const qsizetype caret = c.selectionStart();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    // A selection that ends at a line's start does not take that line.
    const QTextBlock last = doc->findBlock(c.hasSelection() ? c.selectionEnd() - 1 : c.selectionEnd());
    QList<QTextBlock> lines;
    // The frontmatter's lines are the header's, lists of values included.
    const qsizetype bodyStart = m_view.frontmatterEnd();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (b.position() >= bodyStart && isListOrTask(b))
            lines.append(b);
        if (b == last)
            break;
    }
    if (lines.isEmpty())
        return false;

    qsizetype total = 0;
    qsizetype caretShift = 0;
    m_view.beginEditGroup();
    // From the last line up, so that the positions of the lines still to do stay as they are.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QTextBlock line = *it;
        const qsizetype start = line.position();
        const QString text = line.text();
        const QString unit = ListIndent::indentUnit(line, direction);
        if (direction >= 1) {
            if (!m_view.replaceText({ start, 0 }, unit, start))
                continue;
            total += unit.size();
            if (start <= caret)
                caretShift += unit.size();
            continue;
        }
        const qsizetype removed
            = text.startsWith(u'\t') ? 1 : std::min<qsizetype>(ListIndent::leadingIndent(text), unit.size());
        if (removed == 0 || !m_view.replaceText({ start, removed }, QString(), start))
            continue;
        total -= removed;
        if (start <= caret)
            caretShift -= std::clamp<qsizetype>(caret - start, 0, removed);
    }
    m_view.endEditGroup();
    if (total == 0)
        return false;
    const qsizetype n = doc->characterCount() - 1;
    const qsizetype at = std::clamp<qsizetype>(caret + caretShift, 0, n);
    const QTextBlock line = doc->findBlock(int(at));
    m_view.placeCaret(std::clamp<qsizetype>(at, line.position(), line.position() + line.length() - 1));
    return true;
}

} // namespace mirvo
