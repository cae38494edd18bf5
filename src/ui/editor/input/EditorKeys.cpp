#include "ui/editor/input/EditorKeys.h"

#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/input/FormatKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextEdit>

namespace mirvo {

namespace {

// Whether text begins with a printable character; one outside the Basic Multilingual Plane (an
// emoji such as the microphone) is judged as the whole character, not its first surrogate.
bool startsPrintable(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return QChar::isPrint(QChar::surrogateToUcs4(first, text.at(1)));
    return first.isPrint();
}

// A key that puts its text in, as the text edit treats it: printable text without Ctrl (or Meta,
// which is Ctrl on the other platform).
bool insertsText(const QKeyEvent &e)
{
    const QString text = e.text();
    if (!startsPrintable(text))
        return false;
    return !(e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// Marks the changes made while it lives as typing, and gives back the flag as it found it.
class TypingScope
{
public:
    explicit TypingScope(EditorSurface &view)
        : m_view(view)
        , m_was(view.typing())
    {
        m_view.setTyping(true);
    }
    ~TypingScope() { m_view.setTyping(m_was); }
    TypingScope(const TypingScope &) = delete;
    TypingScope &operator=(const TypingScope &) = delete;

private:
    EditorSurface &m_view;
    bool m_was;
};

} // namespace

EditorKeys::EditorKeys(EditorSurface &view)
    : m_view(view)
    , m_typing(view)
    , m_newLine(view)
    , m_indent(view)
    , m_caret(view)
    , m_deletion(view)
{ }

bool EditorKeys::leavesToMenus(const QKeyEvent &e) const
{
    // The text edit claims Ctrl+K (delete to the line's end) before the menus see it; the
    // editor's own command for it lives in the menu.
    return e.key() == Qt::Key_K && e.modifiers() == Qt::ControlModifier;
}

bool EditorKeys::standardKey(QKeyEvent *e)
{
    const quint64 before = m_view.textChanges();
    const TypingScope typing(m_view);
    m_view.standardKeyPress(e);
    return m_view.textChanges() != before;
}

void EditorKeys::keyPress(QKeyEvent *e)
{
    // While the completion list is up, it takes the keys that work it.
    if (m_view.completion().keyPress(*e))
        return;
    // The document keeps no history; the editor's own undoes and redoes.
    if (e->matches(QKeySequence::Undo)) {
        m_view.undo();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        m_view.redo();
        return;
    }
    if (const auto command = FormatKeys::commandFor(*e)) {
        m_view.applyBlockCommand(*command);
        return;
    }
    // Shift+Return would put a line separator (U+2028) into the note; a note knows only line ends.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
        if (!m_view.textEdit().isReadOnly())
            lineBreak();
        e->accept();
        return;
    }
    if (ruleKey(e))
        return;
    if (insertsText(*e) && !m_view.textEdit().isReadOnly() && typeText(e))
        return;
    if (standardKey(e))
        handOverToCompletion(e->text());
}

bool EditorKeys::ruleKey(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && arrowKey(e))
        return true;
    if (m_view.textEdit().isReadOnly())
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            return false;
        if (!m_newLine.returnPressed())
            lineBreak();
        break;
    case Qt::Key_Tab:
        if (mods != Qt::NoModifier || !m_indent.tabPressed(1))
            return false;
        break;
    case Qt::Key_Backtab:
        if ((mods & ~Qt::ShiftModifier) != Qt::NoModifier || !m_indent.tabPressed(-1))
            return false;
        break;
    case Qt::Key_Backspace:
        // Also a word or a line back: nothing joins the body's first line to the hidden block.
        if (m_deletion.stopsAtFrontmatter())
            break;
        if (mods != Qt::NoModifier)
            return false;
        if (!m_deletion.deleteBackward())
            standardKey(e);
        handOverToCompletion(QString());
        break;
    case Qt::Key_Delete:
        if (mods != Qt::NoModifier)
            return false;
        if (!m_deletion.deleteForward())
            standardKey(e);
        handOverToCompletion(QString());
        break;
    default:
        return false;
    }
    e->accept();
    return true;
}

void EditorKeys::lineBreak()
{
    const quint64 before = m_view.textChanges();
    {
        const TypingScope typing(m_view);
        QTextCursor c = m_view.textEdit().textCursor();
        c.insertText(QStringLiteral("\n"));
        m_view.textEdit().setTextCursor(c);
    }
    m_view.textEdit().ensureCursorVisible();
    if (m_view.textChanges() != before)
        handOverToCompletion(QString());
}

bool EditorKeys::arrowKey(QKeyEvent *e)
{
    const int key = e->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int noted = m_view.textEdit().textCursor().block().blockNumber();
    m_view.standardKeyPress(e);
    if (key == Qt::Key_Left)
        m_caret.afterMoveLeft();
    else if (key == Qt::Key_Right)
        m_caret.afterMoveRight();
    else
        m_caret.afterVerticalMove(noted, key == Qt::Key_Up);
    return true;
}

bool EditorKeys::typeText(QKeyEvent *e)
{
    m_typing.beforeTyping();
    if (standardKey(e) && m_typing.afterInsert(e->text()))
        handOverToCompletion(e->text());
    return true;
}

void EditorKeys::handOverToCompletion(const QString &inserted)
{
    // Typed text may open a list or filter the open one; anything else that changed the text
    // (a deletion, a line break) only makes the open list follow.
    if (startsPrintable(inserted))
        m_view.completion().inserted(inserted);
    else
        m_view.completion().deleted();
}

void EditorKeys::inputMethod(QInputMethodEvent *e)
{
    const QString commit = e->commitString();
    // Committed text without a replacement is ordinary typing and lands in a task's title.
    if (!commit.isEmpty() && e->replacementLength() == 0 && !m_view.textEdit().isReadOnly())
        m_typing.beforeTyping();
    const quint64 before = m_view.textChanges();
    {
        // Composed text is typing too: it joins the undo step of the keys typed around it.
        const TypingScope typing(m_view);
        m_view.standardInputMethod(e);
    }
    if (!commit.isEmpty() && m_view.textChanges() != before && m_typing.afterInsert(commit))
        handOverToCompletion(commit);
}

void EditorKeys::pasted(const QString &text)
{
    if (!text.isEmpty() && m_typing.afterInsert(text))
        handOverToCompletion(text);
}

} // namespace mirvo
