#pragma once

#include "core/markdown/TextEdit.h"

namespace mirvo {

class EditorSurface;

// The view's side of the key rules (core/markdown): the text and selection they read, taken from
// the editor's document, and their results applied as the editor's undo steps.
class RuleEdits
{
public:
    RuleEdits() = delete;

    // The whole note's text with the selection.
    static TextEdit whole(const EditorSurface &view);
    // The lines from the one that holds `from` to the one that holds `to` (document positions,
    // clamped to the text), with the selection: what a rule of one or two lines reads.
    static TextEdit lines(const EditorSurface &view, qsizetype from, qsizetype to);
    // The caret's line, with the line before it when `withLineAbove`.
    static TextEdit caretLine(const EditorSurface &view, bool withLineAbove = false);
    // The styler's task chips in the positions of the edit's text; none while live rendering is
    // off.
    static ChipAt chips(const EditorSurface &view, const TextEdit &edit);

    // Makes the replacements (each an undo step, or one together when grouped) and puts the caret;
    // false when the view took none of them.
    static bool apply(EditorSurface &view, const TextEdit &edit, const EditResult &result);
    static void placeCaret(EditorSurface &view, const TextEdit &edit, qsizetype caret);
};

} // namespace mirvo
