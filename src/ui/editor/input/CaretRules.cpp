/*
 * Corrects the caret or the selection after the text edit has already changed it. Each move
 * handler reads the caret's line as a TextEdit, asks CaretPlaces for a better place on it and
 * moves the caret only when an answer comes back. Changes of the selection go through
 * selectionChanged, whose rules run in order and stop at the first one that set a new selection.
 * The class keeps no state beyond the view, so each call reads cursor and document afresh.
 */
#include "ui/editor/input/CaretRules.h"

#include "core/markdown/CaretPlaces.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/RuleEdits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace mirvo {

namespace {

void placeIfMoved(EditorSurface &view, const TextEdit &edit, const std::optional<qsizetype> &caret)
{
    if (caret)
        RuleEdits::placeCaret(view, edit, *caret);
}

} // namespace

CaretRules::CaretRules(EditorSurface &view)
    : m_view(view)
{ }

void CaretRules::afterMoveLeft()
{
    const TextEdit edit = RuleEdits::caretLine(m_view);
    placeIfMoved(m_view, edit, CaretPlaces::afterLeft(edit, RuleEdits::chips(m_view, edit)));
}

void CaretRules::afterMoveRight()
{
    const TextEdit edit = RuleEdits::caretLine(m_view);
    placeIfMoved(m_view, edit, CaretPlaces::afterRight(edit, RuleEdits::chips(m_view, edit)));
}

void CaretRules::afterVerticalMove(int notedBlock, bool up)
{
    const QTextDocument *doc = m_view.textEdit().document();
    const QTextCursor c = m_view.textEdit().textCursor();
    if (!c.hasSelection()) {
        // One line of the text, not one row of a wrapped paragraph, and never past a hidden line.
        const QTextBlock noted = doc->findBlockByNumber(notedBlock);
        // The first line has no line above and the last none below: the target is then invalid and
        // the caret stays where the standard move put it. Otherwise it goes to the target's end,
        // since length() counts the block separator: "abc" at position 10 has length 4, which
        // gives 13.
        const QTextBlock target = up ? noted.previous() : noted.next();
        if (noted.isValid() && target.isValid() && c.block() != target)
            m_view.placeCaret(target.position() + target.length() - 1);
    }
    const TextEdit edit = RuleEdits::caretLine(m_view);
    placeIfMoved(m_view, edit, CaretPlaces::afterVertical(edit, RuleEdits::chips(m_view, edit)));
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
    QTextCursor c = m_view.textEdit().textCursor();
    if (!c.hasSelection())
        return false;
    const qsizetype start = c.selectionStart();
    // Only the line where the selection starts is examined, and the result counts from
    // edit.origin, which is added back below.
    const TextEdit edit = RuleEdits::lines(m_view, start, start);
    const auto snapped = CaretPlaces::selectionAtTaskPrefix(edit);
    if (!snapped)
        return false;
    c.setPosition(int(snapped->first + edit.origin));
    c.setPosition(int(snapped->second + edit.origin), QTextCursor::KeepAnchor);
    m_view.textEdit().setTextCursor(c);
    return true;
}

void CaretRules::expandTranscriptIfCaretInside()
{
    const QTextCursor c = m_view.textEdit().textCursor();
    const QList<TextRange> &sections = m_view.transcriptSections();
    if (sections.isEmpty())
        return;
    // A selection counts when it lies wholly inside a body, as a match found in the note does;
    // one that only passes over a folded body (a drag, select all) leaves it folded.
    const qsizetype first = c.selectionStart();
    const qsizetype last = c.selectionEnd();
    const QTextDocument *doc = m_view.textEdit().document();
    QSet<int> expanded = m_view.expandedTranscripts();
    bool added = false;
    for (int i = 0; i < sections.size(); ++i) {
        const TextRange s = sections[i];
        // Both ends count as inside, so a caret right at s.end() still unfolds the section.
        if (expanded.contains(i) || first < s.location || last > s.end())
            continue;
        // The end of the heading line, after its line break.
        const QTextBlock heading = doc->findBlock(int(s.location));
        const qsizetype bodyStart = heading.position() + heading.length();
        // A caret on the heading line does not unfold, and a section without a body is passed
        // over. With a heading at 20 of length 15 the body starts at 35: position 34 leaves it
        // folded, 35 opens it.
        if (bodyStart < s.end() && bodyStart <= first) {
            expanded.insert(i);
            added = true;
        }
    }
    // The view is told once, after the loop, and only when a section was added.
    if (added)
        m_view.setExpandedTranscripts(expanded);
}

} // namespace mirvo
