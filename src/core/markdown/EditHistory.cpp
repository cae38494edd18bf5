/*
 * Keeps text changes as steps on two stacks, undo and redo, each step a list of edits in the order
 * they were made. An edit found by comparing two texts is recorded either into the open group,
 * into the last typing step or as a new step. Taking a step moves it to the other stack; applying
 * it to the text is left to the caller.
 */
#include "core/markdown/EditHistory.h"

#include <algorithm>

namespace mirvo {

std::optional<EditHistory::Edit> EditHistory::difference(
    const QString &before, const QString &after, qsizetype from)
{
    const qsizetype nb = before.size();
    const qsizetype na = after.size();
    qsizetype start = std::clamp<qsizetype>(from, 0, std::min(nb, na));
    // A start that lies past a difference (changes merged by the document) is not trusted.
    if (start > 0 && QStringView(before).left(start) != QStringView(after).left(start))
        start = 0;
    while (start < nb && start < na && before.at(start) == after.at(start))
        ++start;
    // The common end is trimmed only down to `start`, so no character counts for both sides: "aa"
    // to "aaa" gives `start` 2 and an insertion of "a" there.
    qsizetype eb = nb;
    qsizetype ea = na;
    while (eb > start && ea > start && before.at(eb - 1) == after.at(ea - 1)) {
        --eb;
        --ea;
    }
    if (eb == start && ea == start)
        return std::nullopt;
    return Edit { start, before.mid(start, eb - start), after.mid(start, ea - start) };
}

void EditHistory::record(const Edit &edit, bool typed)
{
    // The redo steps hold positions in a text that this edit has just changed, so they can't be
    // applied any more.
    m_redo.clear();
    if (m_groupDepth > 0 && m_groupOpen) {
        m_undo.last().append(edit);
        return;
    }
    // The first edit of a group opens its step; the ones after it are appended above. A group
    // without edits leaves no step behind.
    if (m_groupDepth > 0) {
        m_undo.append(Step { edit });
        m_groupOpen = true;
        m_typingOpen = false;
        return;
    }
    const bool simpleTyping = typed && !edit.inserted.contains(u'\n') && edit.inserted.size() <= 1
        && edit.removed.size() <= 1 && !edit.removed.contains(u'\n');
    // A step of several edits comes from a group and is never extended by typing.
    if (simpleTyping && m_typingOpen && !m_undo.isEmpty() && m_undo.last().size() == 1) {
        Edit &last = m_undo.last().first();
        // "a" at 5 followed by "b" at 6 becomes "ab" at 5. A step that also removed text is not
        // continued.
        const bool continuesInsert = edit.removed.isEmpty() && last.removed.isEmpty()
            && edit.position == last.position + last.inserted.size();
        // Backspace runs towards the start: removing one character at 4 after a removal at 5 fits,
        // as 4 + 1 is 5, and its text goes in front.
        const bool continuesBackspace = edit.inserted.isEmpty() && last.inserted.isEmpty()
            && edit.position + edit.removed.size() == last.position;
        if (continuesInsert) {
            last.inserted += edit.inserted;
            return;
        }
        if (continuesBackspace) {
            last.position = edit.position;
            last.removed.prepend(edit.removed);
            return;
        }
    }
    m_undo.append(Step { edit });
    m_typingOpen = simpleTyping;
}

void EditHistory::beginGroup()
{
    // Only the outermost call resets the flag, so nested groups share one step.
    if (m_groupDepth++ == 0)
        m_groupOpen = false;
}

void EditHistory::endGroup()
{
    // An end without a matching begin is ignored, which keeps the depth from going negative.
    if (m_groupDepth > 0 && --m_groupDepth == 0) {
        m_groupOpen = false;
        m_typingOpen = false;
    }
}

std::optional<EditHistory::Step> EditHistory::takeUndo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    // Typing after an undo must not grow a step recorded before it.
    m_typingOpen = false;
    Step step = m_undo.takeLast();
    m_redo.append(step);
    return step;
}

std::optional<EditHistory::Step> EditHistory::takeRedo()
{
    if (m_redo.isEmpty())
        return std::nullopt;
    m_typingOpen = false;
    Step step = m_redo.takeLast();
    m_undo.append(step);
    return step;
}

// The group depth stays as it is: a group open during the call still needs its endGroup(), and its
// next edit opens a new step.
void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
    m_groupOpen = false;
}

} // namespace mirvo
