#include "ui/editor/input/CaretRules.h"

#include "ui/editor/input/TaskChipLookup.h"
#include "ui/editor/input/TaskPrefix.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QTextBlock>
#include <QTextDocument>

namespace mirvo {

CaretRules::CaretRules(CheckboxTextView &view)
    : m_view(view)
{ }

void CaretRules::afterMoveLeft()
{
    leaveTaskPrefix(false, true);
    snapCaretOutOfChip(false);
}

void CaretRules::afterMoveRight()
{
    leaveTaskPrefix(true, false);
    snapCaretOutOfChip(true);
}

void CaretRules::afterVerticalMove(int notedBlock, bool up)
{
    const QTextDocument *doc = m_view.document();
    const QTextCursor c = m_view.textCursor();
    if (!c.hasSelection()) {
        // One line of the text, not one row of a wrapped paragraph, and never past a hidden line.
        const QTextBlock noted = doc->findBlockByNumber(notedBlock);
        const QTextBlock target = up ? noted.previous() : noted.next();
        if (noted.isValid() && target.isValid() && c.block() != target)
            m_view.placeCaret(target.position() + target.length() - 1);
    }
    leaveTaskPrefix(true, false);
    snapCaretOutOfChip(std::nullopt);
}

void CaretRules::leaveTaskPrefix(bool includeIndentEnd, bool toIndentEnd)
{
    const QTextCursor c = m_view.textCursor();
    if (c.hasSelection())
        return;
    const auto prefix = TaskPrefix::of(c.block());
    const qsizetype caret = c.position();
    if (!prefix || caret >= prefix->prefixEnd)
        return;
    if (caret > prefix->indentEnd || (includeIndentEnd && caret == prefix->indentEnd))
        m_view.placeCaret(toIndentEnd ? prefix->indentEnd : prefix->prefixEnd);
}

void CaretRules::snapCaretOutOfChip(std::optional<bool> preferEnd)
{
    const QTextCursor c = m_view.textCursor();
    if (c.hasSelection() || !m_view.liveRenderOn())
        return;
    const qsizetype caret = c.position();
    const auto chip = TaskChipLookup::taskChipRange(*m_view.document(), caret);
    if (!chip || caret <= chip->location || caret >= chip->end())
        return;
    const bool toEnd = preferEnd.value_or(caret - chip->location >= chip->end() - caret);
    m_view.placeCaret(toEnd ? chip->end() : chip->location);
}

bool CaretRules::selectionChanged()
{
    if (m_view.keepSelectionOutOfFrontmatter() || snapSelectionToTaskPrefix())
        return true;
    expandTranscriptIfCaretInside();
    return false;
}

bool CaretRules::snapSelectionToTaskPrefix()
{
    QTextCursor c = m_view.textCursor();
    if (!c.hasSelection())
        return false;
    const qsizetype start = c.selectionStart();
    const qsizetype end = c.selectionEnd();
    const auto prefix = TaskPrefix::of(m_view.document()->findBlock(int(start)));
    if (!prefix || start <= prefix->indentEnd || start >= prefix->prefixEnd || end <= prefix->prefixEnd)
        return false;
    // The end that moves (the position) keeps moving; only the start widens to the bullet.
    if (c.anchor() == start) {
        c.setPosition(int(prefix->indentEnd));
        c.setPosition(int(end), QTextCursor::KeepAnchor);
    } else {
        c.setPosition(int(end));
        c.setPosition(int(prefix->indentEnd), QTextCursor::KeepAnchor);
    }
    m_view.setTextCursor(c);
    return true;
}

void CaretRules::expandTranscriptIfCaretInside()
{
    const QTextCursor c = m_view.textCursor();
    const QList<TextRange> &sections = m_view.transcriptSections();
    if (sections.isEmpty())
        return;
    // A selection counts when it lies wholly inside a body, as a match found in the note does;
    // one that only passes over a folded body (a drag, select all) leaves it folded.
    const qsizetype first = c.selectionStart();
    const qsizetype last = c.selectionEnd();
    const QTextDocument *doc = m_view.document();
    QSet<int> expanded = m_view.expandedTranscripts();
    bool added = false;
    for (int i = 0; i < sections.size(); ++i) {
        const TextRange s = sections[i];
        if (expanded.contains(i) || first < s.location || last > s.end())
            continue;
        // The end of the heading line, after its line break.
        const QTextBlock heading = doc->findBlock(int(s.location));
        const qsizetype bodyStart = heading.position() + heading.length();
        if (bodyStart < s.end() && bodyStart <= first) {
            expanded.insert(i);
            added = true;
        }
    }
    if (added)
        m_view.setExpandedTranscripts(expanded);
}

} // namespace mirvo
