#pragma once

#include "ui/editor/input/CaretRules.h"
#include "ui/editor/input/DeletionRules.h"
#include "ui/editor/input/IndentKeys.h"
#include "ui/editor/input/NewLineKeys.h"
#include "ui/editor/input/TypingRules.h"

#include <QString>

class QInputMethodEvent;
class QKeyEvent;

namespace mirvo {

class EditorSurface;

// The editor's keyboard: the text view hands every key press, shortcut override and input-method
// event here, and what this unit does not treat differently goes on to the plain text edit.
// The rules themselves are units of their own in this folder (typing rewrites, Return and Tab,
// caret and deletion); this one dispatches to them around the text edit's standard handling.
class EditorKeys
{
public:
    explicit EditorKeys(EditorSurface &view);

    // Whether a shortcut the text edit would claim is left to the menus.
    bool leavesToMenus(const QKeyEvent &e) const;
    void keyPress(QKeyEvent *e);
    void inputMethod(QInputMethodEvent *e);
    // After a paste or a drop put text in.
    void pasted(const QString &text);
    // On every change of the selection; true when the rules set it anew.
    bool selectionChanged() { return m_caret.selectionChanged(); }

    TypingRules &typingRules() { return m_typing; }

private:
    // Runs the text edit's own handling of a key as typing (joined to the undo step of the keys
    // typed before it); true when it changed the text.
    bool standardKey(QKeyEvent *e);
    // A line end at the selection, as typing. The text edit's own Return on an empty line only
    // resets that line's block format when the styler gave it one, and puts in nothing.
    void lineBreak();
    bool typeText(QKeyEvent *e);
    // Return, Tab, deletion and the arrows; true when handled.
    bool ruleKey(QKeyEvent *e);
    bool arrowKey(QKeyEvent *e);
    // The completion list starts or follows after the text changed: `inserted` is what came in
    // (empty when text went away).
    void handOverToCompletion(const QString &inserted);

    EditorSurface &m_view;
    TypingRules m_typing;
    NewLineKeys m_newLine;
    IndentKeys m_indent;
    CaretRules m_caret;
    DeletionRules m_deletion;
};

} // namespace mirvo
