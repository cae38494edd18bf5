/*
 * Turns a key press next to a chip or task prefix into one replacement that removes the whole
 * unit. Backspace tries the chip ending at the caret first and the task prefix second, while
 * Delete looks only for a chip starting there. A selection rules out both, and what is found goes
 * through one check that the range is writable.
 */
#include "core/markdown/DeleteKeys.h"

#include "core/markdown/TaskPrefix.h"

namespace mirvo {

namespace {

std::optional<EditResult> removed(const TextEdit &edit, TextRange range, qsizetype caret)
{
    if (!edit.writable(range))
        return std::nullopt;
    return EditResult { { TextChange { range, QString() } }, caret };
}

std::optional<EditResult> removeChipAtCaret(const TextEdit &edit, const ChipAt &chipAt, bool backward)
{
    if (edit.hasSelection() || !chipAt)
        return std::nullopt;
    const qsizetype caret = edit.caret;
    // Backspace asks about the character before the caret, Delete about the one after it; a chip
    // that merely contains the caret is left alone.
    const auto chip = chipAt(backward ? caret - 1 : caret);
    if (!chip || (backward ? chip->end() != caret : chip->location != caret))
        return std::nullopt;
    TextRange range = *chip;
    // The blank that set the chip apart goes with it.
    if (range.location > 0 && edit.text.at(range.location - 1) == u' ')
        range = { range.location - 1, range.length + 1 };
    return removed(edit, range, range.location);
}

std::optional<EditResult> removeTaskPrefix(const TextEdit &edit)
{
    if (edit.hasSelection())
        return std::nullopt;
    const TextRange line = edit.lineAt(edit.caret);
    const auto prefix = TaskPrefix::of(QStringView(edit.text).mid(line.location, line.length), line.location);
    const qsizetype caret = edit.caret;
    // With an indent of 2 and a prefix ending at 8, carets 3 to 8 take the prefix; at 2 the caret
    // still stands in front of the bullet.
    if (!prefix || caret <= prefix->indentEnd || caret > prefix->prefixEnd)
        return std::nullopt;
    // The indent stays: the line is plain indented text afterwards.
    return removed(edit, { prefix->indentEnd, prefix->prefixEnd - prefix->indentEnd }, prefix->indentEnd);
}

} // namespace

std::optional<EditResult> DeleteKeys::backspace(const TextEdit &edit, const ChipAt &chipAt)
{
    if (auto chip = removeChipAtCaret(edit, chipAt, true))
        return chip;
    return removeTaskPrefix(edit);
}

std::optional<EditResult> DeleteKeys::deleteForward(const TextEdit &edit, const ChipAt &chipAt)
{
    return removeChipAtCaret(edit, chipAt, false);
}

} // namespace mirvo
