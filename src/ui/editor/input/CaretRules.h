#pragma once

namespace mirvo {

class EditorSurface;

// Where the caret may stand on the view and what a selection takes: never inside a hidden
// frontmatter block (it goes to the body's start) nor inside a task's prefix or chip (the rules of
// CaretPlaces over the caret's line), Up and Down one line of the text each, a selection from
// inside a task's box takes the whole prefix, and a caret that enters a folded transcript unfolds
// it, as does a selection inside its body (a match found in the note).
class CaretRules
{
public:
    explicit CaretRules(EditorSurface &view);

    // After the standard moves.
    void afterMoveLeft();
    void afterMoveRight();
    // `notedBlock`: the number of the caret's line before the move.
    void afterVerticalMove(int notedBlock, bool up);
    // On every selection change. True when it set the selection anew (the change that follows
    // has been handled then).
    bool selectionChanged();

private:
    bool snapSelectionToTaskPrefix();
    void expandTranscriptIfCaretInside();

    EditorSurface &m_view;
};

} // namespace mirvo
