/*
 * Shifts list and task lines in or out, or claims the key when they cannot move. press() first
 * tries shiftIndent(), which gathers the movable lines of the selection and then builds the
 * changes from the bottom up. If nothing moved, press() looks at the selection's first line alone
 * to tell a claimed key from one that is not taken.
 */
#include "core/markdown/TabKey.h"

#include "core/markdown/LinePatterns.h"
#include "core/markdown/ListIndent.h"

#include <algorithm>

namespace mirvo {

namespace {

bool isListOrTask(const QString &line)
{
    return LinePatterns::listLinePrefix().match(line).hasMatch()
        || LinePatterns::taskLinePrefix().match(line).hasMatch();
}

std::optional<EditResult> shiftIndent(const TextEdit &edit, int direction)
{
    const QString &text = edit.text;
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype caret = edit.selectionStart();
    // A selection that ends at a line's start does not take that line.
    const qsizetype last
        = edit.lineAt(edit.hasSelection() ? edit.selectionEnd() - 1 : edit.selectionEnd()).location;
    QList<TextRange> lines;
    // The frontmatter's lines are the header's, lists of values included.
    for (TextRange line = edit.lineAt(caret);; line = edit.lineAt(line.end() + 1)) {
        if (line.location >= edit.bodyStart && isListOrTask(text.mid(line.location, line.length)))
            lines.append(line);
        // The second test ends the walk at the text's end, where lineAt() would clamp and return
        // the same line again.
        if (line.location >= last || line.end() >= text.size())
            break;
    }
    if (lines.isEmpty())
        return std::nullopt;

    EditResult result;
    result.grouped = true;
    QString now = text;
    qsizetype total = 0;
    qsizetype caretShift = 0;
    // From the last line up, so that the positions of the lines still to do stay as they are.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const qsizetype start = it->location;
        const QString line = now.mid(start, it->length);
        // The unit is read from `now`, where the lines below have moved already and those above
        // have not.
        const QString unit = ListIndent::indentUnit(now, start, direction);
        if (direction >= 1) {
            result.changes.append({ { start, 0 }, unit });
            now.insert(start, unit);
            total += unit.size();
            if (start <= caret)
                caretShift += unit.size();
            continue;
        }
        // A leading tab goes alone. Otherwise at most one unit goes, and no more than the line
        // has: a single blank before a two-character unit loses just that blank.
        const qsizetype removed
            = line.startsWith(u'\t') ? 1 : std::min<qsizetype>(ListIndent::leadingIndent(line), unit.size());
        if (removed == 0)
            continue;
        result.changes.append({ { start, removed }, QString() });
        now.remove(start, removed);
        total -= removed;
        // A caret inside the removed indent stops at the line's start: with 4 characters removed
        // and the caret 2 in, it goes back by 2.
        if (start <= caret)
            caretShift -= std::clamp<qsizetype>(caret - start, 0, removed);
    }
    if (total == 0)
        return std::nullopt;
    const qsizetype at = std::clamp<qsizetype>(caret + caretShift, 0, now.size());
    const TextEdit after { now, at };
    const TextRange line = after.lineAt(at);
    result.caret = std::clamp<qsizetype>(at, line.location, line.end());
    return result;
}

} // namespace

std::optional<EditResult> TabKey::press(const TextEdit &edit, int direction)
{
    if (auto shifted = shiftIndent(edit, direction))
        return shifted;
    if (edit.text.isEmpty())
        return std::nullopt;
    const TextRange line = edit.lineAt(edit.selectionStart());
    if (line.location < edit.bodyStart || !isListOrTask(edit.text.mid(line.location, line.length)))
        return std::nullopt;
    return EditResult { {}, edit.caret };
}

} // namespace mirvo
