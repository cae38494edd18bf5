/*
 * Carries out the editor's commands on the view. apply first keeps the selection out of the
 * frontmatter, then picks a handler by id; most handlers hand the view's normalized text and the
 * selection to BlockEdit, MarkerEdit or TableFormat and get back a range, its replacement and
 * often a new selection. Text changes go through replace, and the caret is moved only after
 * replace reports success. Ranges are worked out on the normalized text but applied as document
 * positions, so the two have to match unit by unit.
 */
#include "ui/editor/commands/EditorCommands.h"

#include "core/i18n/Localization.h"
#include "core/markdown/BlockEdit.h"
#include "core/markdown/MarkerEdit.h"
#include "core/markdown/TableFormat.h"
#include "ui/editor/EditorSurface.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace mirvo {

EditorCommands::EditorCommands(EditorSurface &view)
    : m_view(view)
{ }

void EditorCommands::apply(const QString &id)
{
    // The frontmatter is the header's: a command takes only the part of the selection below it,
    // and a selection inside it takes none.
    const qsizetype bodyStart = m_view.frontmatterEnd();
    const TextRange s = selection();
    if (s.location < bodyStart) {
        // A selection that ends right at the body's start has nothing below the frontmatter. A
        // bare caret exactly at that start does not get here and is allowed.
        if (s.end() <= bodyStart)
            return;
        // The narrowed selection is set on the view because the handlers read it from there again.
        // With the body at 40, a selection from 30 to 50 becomes 40 to 50.
        select({ bodyStart, s.end() - bodyStart });
    }
    const QString tick(u'`');
    if (id == u"h1") {
        toggleLinePrefix(QStringLiteral("# "));
    } else if (id == u"h2") {
        toggleLinePrefix(QStringLiteral("## "));
    } else if (id == u"h3") {
        toggleLinePrefix(QStringLiteral("### "));
    } else if (id == u"task") {
        toggleLinePrefix(QStringLiteral("- [ ] "));
    } else if (id == u"bullet") {
        toggleLinePrefix(QStringLiteral("- "));
    } else if (id == u"number") {
        toggleLinePrefix(QStringLiteral("1. "));
    } else if (id == u"quote") {
        toggleLinePrefix(QStringLiteral("> "));
    } else if (id == u"bold") {
        wrapSelection(QStringLiteral("**"), L("bold"));
    } else if (id == u"italic") {
        wrapSelection(QStringLiteral("*"), L("italic"));
    } else if (id == u"strike") {
        wrapSelection(QStringLiteral("~~"), QStringLiteral("text"));
    } else if (id == u"highlight") {
        wrapSelection(QStringLiteral("=="), QStringLiteral("text"));
    } else if (id == u"code") {
        wrapSelection(tick, QStringLiteral("code"));
    } else if (id == u"divider") {
        insertLineBlock(QStringLiteral("---"), std::nullopt);
    } else if (id == u"codeblock") {
        // Offset 4 is just past the three backticks and the line break, so the caret is meant for
        // the empty line between the fences.
        insertLineBlock(tick.repeated(3) + QStringLiteral("\n\n") + tick.repeated(3), 4);
    } else if (id == u"table") {
        insertLineBlock(QStringLiteral("| ") + L("Column 1") + QStringLiteral(" | ") + L("Column 2")
                + QStringLiteral(" |\n| --- | --- |\n|  |  |"),
            std::nullopt);
    } else if (id == u"tablealign") {
        formatTableAtCursor();
    } else if (id == u"link") {
        // Offset 1 puts the caret behind the "[", in front of the word "Text".
        replaceSelection(QStringLiteral("[Text](https://)"), 1);
    } else if (id == u"wikilink") {
        replaceSelection(QStringLiteral("[["), 2);
        // The note names follow whether or not the brackets went in.
        m_view.requestNoteCompletion();
    } else if (id == u"image") {
        if (m_hooks.showDrawingPicker)
            m_hooks.showDrawingPicker();
    } else if (id == u"record") {
        if (m_hooks.startRecording)
            m_hooks.startRecording();
    } else if (id == u"colorclear") {
        clearTextColor();
    } else if (id.startsWith(u"color:")) {
        // Drops the six characters of "color:", so "color:#FF3B30" passes on "#FF3B30".
        applyTextColor(id.mid(6));
    }
}

// ---- the edit path -----------------------------------------------------------------------------

bool EditorCommands::replace(TextRange range, const QString &with)
{
    // A command is a step of its own: typing before and after it is not joined to it.
    const qsizetype n = m_view.textEdit().document()->characterCount() - 1;
    // characterCount includes the document's final separator, so n is the last position a cursor
    // can take. The end is clamped against from, which keeps the length from going negative: with
    // n at 10, a range from 8 to 15 becomes 8 to 10.
    const qsizetype from = std::clamp<qsizetype>(range.location, 0, n);
    const qsizetype to = std::clamp<qsizetype>(range.end(), from, n);
    return m_view.replaceAsStep({ from, to - from }, with);
}

bool EditorCommands::applyEdit(const BlockEdit &edit)
{
    if (!replace(edit.range, edit.replacement))
        return false;
    // The edit's selection is given for the text after the replacement, so it must not be set when
    // the replacement was refused.
    select(edit.selection);
    return true;
}

void EditorCommands::select(TextRange selection)
{
    QTextDocument *doc = m_view.textEdit().document();
    const qsizetype n = doc->characterCount() - 1;
    const qsizetype from = std::clamp<qsizetype>(selection.location, 0, n);
    const qsizetype to = std::clamp<qsizetype>(selection.end(), from, n);
    QTextCursor c(doc);
    // The anchor goes to the start and the caret to the end, so a selection set here always points
    // forwards.
    c.setPosition(int(from));
    c.setPosition(int(to), QTextCursor::KeepAnchor);
    m_view.textEdit().setTextCursor(c);
}

// The order of start and end hides which side the caret is on. Code that must keep the direction
// needs the QTextCursor itself, as formatTable does.
TextRange EditorCommands::selection() const
{
    const QTextCursor c = m_view.textEdit().textCursor();
    return { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
}

// ---- the commands ------------------------------------------------------------------------------

void EditorCommands::toggleLinePrefix(const QString &prefix)
{
    // A line break that is the last character does not make a block: "- a" with a break after it
    // is left to the edit, while "- a" and "- b" on two lines are restyled here. The restyled
    // range takes the replacement's length because the document already holds the new text.
    const auto edit = BlockEdit::toggleLinePrefix(m_view.normalizedText(), selection(), prefix);
    if (!edit || !applyEdit(*edit))
        return;
    // One line is restyled by the edit itself; a block of lines is restyled whole.
    if (edit->replacement.indexOf(u'\n') >= 0
        && edit->replacement.indexOf(u'\n') < edit->replacement.size() - 1)
        m_view.restyleParagraph({ edit->range.location, edit->replacement.size() });
}

void EditorCommands::wrapSelection(const QString &marker, const QString &placeholder)
{
    const MarkerEdit edit = MarkerEdit::toggle(m_view.normalizedText(), selection(), marker, placeholder);
    if (replace(edit.range, edit.replacement))
        select(edit.selection);
}

void EditorCommands::insertLineBlock(const QString &block, std::optional<qsizetype> caretOffset)
{
    applyEdit(BlockEdit::insertLineBlock(m_view.normalizedText(), selection(), block, caretOffset));
}

void EditorCommands::replaceSelection(const QString &with, qsizetype caretOffset)
{
    // Read before the edit, because replacing the text moves the cursor. The start stays valid
    // afterwards, and the caret offset counts from it.
    const TextRange s = selection();
    if (replace(s, with))
        select({ s.location + caretOffset, 0 });
}

void EditorCommands::applyTextColor(const QString &hex)
{
    // The styling is redone only when the edit went in; a refused edit leaves text and look as
    // they were.
    if (applyEdit(BlockEdit::textColor(m_view.normalizedText(), selection(), hex)))
        m_view.reapplyStyling(false);
}

void EditorCommands::clearTextColor()
{
    const auto edit = BlockEdit::clearTextColor(m_view.normalizedText(), selection());
    if (edit && applyEdit(*edit))
        m_view.reapplyStyling(false);
}

// ---- tables ------------------------------------------------------------------------------------

void EditorCommands::formatTableAtCursor()
{
    const QString text = m_view.normalizedText();
    const auto block = TableFormat::blockRange(text, selection().location);
    // The start of the selection decides which table is meant, even when the selection reaches
    // further down.
    if (!block) {
        if (m_hooks.status)
            m_hooks.status(L("No table block at cursor."));
        return;
    }
    const auto formatted = TableFormat::format(text.mid(block->location, block->length));
    // A table that is already aligned is not replaced by itself. That avoids an empty undo step,
    // and no message appears.
    if (!formatted || *formatted == QStringView(text).mid(block->location, block->length))
        return;
    if (replace(*block, *formatted) && m_hooks.status)
        m_hooks.status(L("Table aligned."));
}

// Works without a message, unlike formatTableAtCursor, and looks after the caret, because the
// table need not be where the caret is.
bool EditorCommands::formatTable(qsizetype location)
{
    const QString text = m_view.normalizedText();
    const auto block = TableFormat::blockRange(text, location);
    if (!block)
        return false;
    const auto formatted = TableFormat::format(text.mid(block->location, block->length));
    if (!formatted || *formatted == QStringView(text).mid(block->location, block->length))
        return false;
    const QTextCursor before = m_view.textEdit().textCursor();
    // Noted before the replacement, as plain numbers the edit cannot shift.
    const TextRange was = selection();
    if (!replace(*block, *formatted))
        return false;
    // Text behind the table moves by the change in its length: if a table from 20 to 50 grows to
    // 56 units in place of 30, a caret at 60 has moved by 26 and goes to 86. A caret that was
    // inside the table is not set here.
    if (was.location >= block->end()) {
        const qsizetype delta = formatted->size() - block->length;
        select({ std::max<qsizetype>(0, was.location + delta), 0 });
    } else if (was.location <= block->location) {
        // The selection before the table is set again as it was, direction included.
        QTextCursor c(m_view.textEdit().document());
        c.setPosition(before.anchor());
        c.setPosition(before.position(), QTextCursor::KeepAnchor);
        m_view.textEdit().setTextCursor(c);
    }
    return true;
}

bool EditorCommands::alignTableOnLeave(TextRange previousLine)
{
    const QTextDocument *doc = m_view.textEdit().document();
    const qsizetype n = doc->characterCount() - 1;
    // A range that is empty or does not fit the document is refused rather than clamped, since
    // clamping could point at another line.
    if (previousLine.length < 1 || previousLine.location < 0 || previousLine.end() > n)
        return false;
    // The one line first: the caret changes lines far more often than it leaves a table.
    const QTextBlock line = doc->findBlock(int(previousLine.location));
    // Reads one block's text only. formatTable fetches the whole normalized text, which would be
    // wasted on every line that is no table.
    if (!line.isValid() || !TableFormat::isTableLine(line.text()))
        return false;
    return formatTable(previousLine.location);
}

} // namespace mirvo
