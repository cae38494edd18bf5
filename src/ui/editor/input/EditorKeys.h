#pragma once

class QInputMethodEvent;
class QKeyEvent;
class QString;

namespace mirvo {

class CheckboxTextView;

// The editor's keyboard: the text view hands every key press, shortcut override and input-method
// event here, and what this unit does not treat differently goes on to the plain text edit.
// Keys that act on the text as it is typed (typing rules: what a return, tab or closing bracket
// does to the line) and the keys a completion list takes belong in this folder as units of their
// own, reached from here.
class EditorKeys
{
public:
    explicit EditorKeys(CheckboxTextView &view);

    // Whether a shortcut the text edit would claim is left to the menus.
    bool leavesToMenus(const QKeyEvent &e) const;
    void keyPress(QKeyEvent *e);
    void inputMethod(QInputMethodEvent *e);

private:
    // The completion list starts or follows after the text changed: `inserted` is what came in
    // (empty when text went away).
    void handOverToCompletion(const QString &inserted);

    CheckboxTextView &m_view;
};

} // namespace mirvo
