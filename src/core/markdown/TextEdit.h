#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace mirvo {

// A text and its selection as the editor's key rules see them: every line end is "\n", the caret
// is the end of the selection that moves and the anchor the one that stays (the caret's own when
// nothing is selected). The text may be the whole note or a run of its lines that holds all a
// rule looks at; `origin` says where it starts in the note, for the view, and the rules never
// read it.
struct TextEdit
{
    QString text;
    qsizetype caret = 0;
    qsizetype anchor = -1; // below 0: the caret's
    // Where the body starts below the frontmatter: no rule writes above it.
    qsizetype bodyStart = 0;
    qsizetype origin = 0;

    qsizetype anchorPosition() const { return anchor < 0 ? caret : anchor; }
    bool hasSelection() const { return anchorPosition() != caret; }
    qsizetype selectionStart() const { return std::min(caret, anchorPosition()); }
    qsizetype selectionEnd() const { return std::max(caret, anchorPosition()); }
    // The line that holds `pos` (clamped to the text), without its "\n".
    TextRange lineAt(qsizetype pos) const;
    QString lineText(qsizetype pos) const;
    // Whether a rule may replace the range.
    bool writable(TextRange range) const;
};

// One replacement in a rule's result, in the positions of the text as the replacements before it
// left it.
struct TextChange
{
    TextRange range;
    QString with;
    bool operator==(const TextChange &) const = default;
};

// What a rule does to the text: the replacements in order and the caret afterwards. Each
// replacement is an undo step of its own, all of them one step when `grouped`. Without
// replacements the rule took the key and leaves text and selection as they are.
struct EditResult
{
    QList<TextChange> changes;
    qsizetype caret = 0;
    bool grouped = false;

    // The text with the replacements made.
    QString appliedTo(QString text) const;
};

// The task chip (date, times, priority: one unit for caret and deletion) that holds the character
// at a position of the rule's text; the styler knows them, the rules ask.
using ChipAt = std::function<std::optional<TextRange>(qsizetype pos)>;

} // namespace mirvo
