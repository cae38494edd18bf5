/*
 * Moves a caret out of task prefixes and chips, and widens a selection that starts inside a
 * prefix. The three functions for caret moves share one path and differ only in the side they
 * prefer. That path leaves the prefix first and hands the resulting position to the chip step.
 * Positions refer to the edit's text, and an empty result means that nothing has to move.
 */
#include "core/markdown/CaretPlaces.h"

#include "core/markdown/TaskPrefix.h"

namespace mirvo {

namespace {

// The line's start is passed along with its text, so the prefix positions can be compared directly
// with the caret.
std::optional<TaskPrefix> prefixAt(const TextEdit &edit, qsizetype pos)
{
    const TextRange line = edit.lineAt(pos);
    return TaskPrefix::of(QStringView(edit.text).mid(line.location, line.length), line.location);
}

// A caret inside a task's prefix (with `includeIndentEnd`, also one at the indent end) goes to
// the prefix end, or to the indent end when `toIndentEnd`.
qsizetype leaveTaskPrefix(const TextEdit &edit, qsizetype caret, bool includeIndentEnd, bool toIndentEnd)
{
    const auto prefix = prefixAt(edit, caret);
    if (!prefix || caret >= prefix->prefixEnd)
        return caret;
    if (caret > prefix->indentEnd || (includeIndentEnd && caret == prefix->indentEnd))
        return toIndentEnd ? prefix->indentEnd : prefix->prefixEnd;
    return caret;
}

// A caret inside a chip goes to its end or start: the preferred one, else the nearer.
qsizetype snapOutOfChip(const ChipAt &chipAt, qsizetype caret, std::optional<bool> preferEnd)
{
    // `chipAt` may be an empty function, in which case no chip is considered. The edges of a chip
    // are valid places; only positions strictly inside move.
    const auto chip = chipAt ? chipAt(caret) : std::nullopt;
    if (!chip || caret <= chip->location || caret >= chip->end())
        return caret;
    // A tie goes to the end: in a chip from 10 to 14, a caret at 12 goes to 14 and one at 11 goes
    // to 10.
    const bool toEnd = preferEnd.value_or(caret - chip->location >= chip->end() - caret);
    return toEnd ? chip->end() : chip->location;
}

std::optional<qsizetype> afterMove(const TextEdit &edit, const ChipAt &chipAt, bool includeIndentEnd,
    bool toIndentEnd, std::optional<bool> preferEnd)
{
    if (edit.hasSelection())
        return std::nullopt;
    const qsizetype caret
        = snapOutOfChip(chipAt, leaveTaskPrefix(edit, edit.caret, includeIndentEnd, toIndentEnd), preferEnd);
    return caret == edit.caret ? std::nullopt : std::optional(caret);
}

} // namespace

std::optional<qsizetype> CaretPlaces::afterLeft(const TextEdit &edit, const ChipAt &chipAt)
{
    // The indent end is a valid stop on the way left, so a caret there stays.
    return afterMove(edit, chipAt, false, true, false);
}

std::optional<qsizetype> CaretPlaces::afterRight(const TextEdit &edit, const ChipAt &chipAt)
{
    // Here the indent end is left as well; otherwise Right would stop in front of the bullet
    // before reaching the title.
    return afterMove(edit, chipAt, true, false, true);
}

std::optional<qsizetype> CaretPlaces::afterVertical(const TextEdit &edit, const ChipAt &chipAt)
{
    return afterMove(edit, chipAt, true, false, std::nullopt);
}

std::optional<qsizetype> CaretPlaces::beforeTyping(const TextEdit &edit)
{
    if (edit.hasSelection())
        return std::nullopt;
    const auto prefix = prefixAt(edit, edit.caret);
    // The prefix end is excluded because the title starts there and typing is already in place.
    if (prefix && prefix->indentEnd <= edit.caret && edit.caret < prefix->prefixEnd)
        return prefix->prefixEnd;
    return std::nullopt;
}

std::optional<std::pair<qsizetype, qsizetype>> CaretPlaces::selectionAtTaskPrefix(const TextEdit &edit)
{
    if (!edit.hasSelection())
        return std::nullopt;
    const qsizetype start = edit.selectionStart();
    const qsizetype end = edit.selectionEnd();
    const auto prefix = prefixAt(edit, start);
    // A start at the indent end already takes the whole prefix, and a selection that ends within
    // the prefix is left as it is.
    if (!prefix || start <= prefix->indentEnd || start >= prefix->prefixEnd || end <= prefix->prefixEnd)
        return std::nullopt;
    // Whichever of anchor and caret stood at the start moves to the indent end, so the selection
    // keeps its direction.
    if (edit.anchorPosition() == start)
        return std::pair(prefix->indentEnd, end);
    return std::pair(end, prefix->indentEnd);
}

} // namespace mirvo
