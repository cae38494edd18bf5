// The edit paths the editor's own rules and commands take: one change of the text, one undo step;
// and the frontmatter block, which only the header writes.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/i18n/Localization.h"
#include "core/markdown/LineEnds.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace mirvo {

bool CheckboxTextView::replaceText(TextRange range, const QString &with, qsizetype caret)
{
    if (!replaceAsStep(range, with))
        return false;
    placeCaret(caret);
    return true;
}

bool CheckboxTextView::replaceAsStep(TextRange range, const QString &with)
{
    const qsizetype n = document()->characterCount() - 1;
    if (isReadOnly() || range.location < 0 || range.length < 0 || range.end() > n)
        return false;
    // The frontmatter belongs to the header's edits; a rule or command that reaches into it
    // would break the block that the header reads.
    if (range.location < frontmatterEnd())
        return false;
    // A rewrite is never joined to the typing before or after it, so that one undo takes back
    // just the rewrite.
    QScopedValueRollback<bool> typing(m_typing, false);
    m_doc.history().breakTyping();
    QTextCursor c(document());
    c.setPosition(int(range.location));
    c.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    c.insertText(with);
    m_doc.history().breakTyping();
    return true;
}

void CheckboxTextView::placeCaret(qsizetype pos)
{
    QTextCursor c(document());
    c.setPosition(int(std::clamp<qsizetype>(pos, 0, document()->characterCount() - 1)));
    setTextCursor(c);
}

namespace {

// "---" and blanks or tabs: a line that opens or closes the block, as the styler hides it.
bool isFrontmatterFence(QStringView line)
{
    if (!line.startsWith(QStringLiteral("---")))
        return false;
    return std::all_of(line.cbegin() + 3, line.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// frontmatterEnd() over a text with "\n" line breaks.
qsizetype frontmatterEndIn(const QString &text)
{
    qsizetype lineStart = 0;
    for (int line = 0; lineStart <= text.size(); ++line) {
        const qsizetype br = text.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = br < 0 ? text.size() : br;
        const bool fence = isFrontmatterFence(QStringView(text).mid(lineStart, lineEnd - lineStart));
        if (line == 0 && !fence)
            return 0;
        if (line >= 2 && fence)
            return br < 0 ? text.size() : br + 1;
        if (br < 0)
            return 0;
        lineStart = br + 1;
    }
    return 0;
}

} // namespace

bool CheckboxTextView::refuseFrontmatterEdit(EditHistory::Edit &edit)
{
    // Undo and redo take back or make again what was let in.
    if (m_applyingHistory)
        return false;
    const qsizetype end = frontmatterEndIn(m_doc.handledText());
    if (end == 0)
        return false;
    // A block that closes on the note's last line: text put right after its fence would join
    // the fence. It goes on a line of its own, the first line of the body.
    const bool joinsFence = edit.position == end && m_doc.handledText().at(end - 1) != u'\n'
        && !edit.inserted.startsWith(u'\n');
    if (joinsFence && edit.removed.isEmpty()) {
        {
            QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
            QTextCursor c(document());
            c.setPosition(int(edit.position));
            c.insertText(QStringLiteral("\n"));
        }
        edit.inserted.prepend(u'\n');
        return false;
    }
    if (edit.position >= end && !joinsFence)
        return false;
    {
        QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
        QTextCursor c(document());
        c.setPosition(int(edit.position));
        c.setPosition(int(edit.position + edit.inserted.size()), QTextCursor::KeepAnchor);
        c.insertText(edit.removed);
    }
    m_doc.history().breakTyping();
    restyleParagraph({ edit.position, edit.removed.size() });
    showStatus(L("The note's properties are changed in its header, not in the text."));
    return true;
}

qsizetype CheckboxTextView::frontmatterEnd() const
{
    const QTextDocument *doc = document();
    const QTextBlock first = doc->begin();
    if (!first.isValid() || !isFrontmatterFence(first.text()))
        return 0;
    // At least one line between the two fences: "---" twice in a row is a rule and a fence.
    for (QTextBlock b = first.next().next(); b.isValid(); b = b.next()) {
        if (isFrontmatterFence(b.text()))
            return std::min<qsizetype>(b.position() + b.length(), doc->characterCount() - 1);
    }
    return 0;
}

qsizetype CheckboxTextView::hiddenFrontmatterEnd() const
{
    return liveRenderOn() ? frontmatterEnd() : 0;
}

bool CheckboxTextView::keepSelectionOutOfFrontmatter()
{
    const qsizetype end = hiddenFrontmatterEnd();
    QTextCursor c = textCursor();
    if (end == 0 || (c.anchor() >= end && c.position() >= end))
        return false;
    const int anchor = int(std::max<qsizetype>(c.anchor(), end));
    const int position = int(std::max<qsizetype>(c.position(), end));
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
    return true;
}

bool CheckboxTextView::replaceLine(int at, const QString &with, const QString &expecting)
{
    QTextDocument *doc = document();
    if (doc->isEmpty() || at < 0 || at >= doc->blockCount())
        return false;
    const QTextBlock block = doc->findBlockByNumber(at);
    const QString current = block.text();
    const bool crlf = block.next().isValid() && m_doc.lineEndKind(block) == LineEnds::crlf;
    // A caller that splits the saved text at "\n" sees the "\r" of a CRLF line as part of it.
    const bool matches = current == expecting || (crlf && expecting == current + QLatin1Char('\r'));
    if (!matches)
        return false;
    // A view that takes no edits refuses this one too.
    if (isReadOnly())
        return false;
    QString replacement = with;
    if (crlf && replacement.endsWith(QLatin1Char('\r')))
        replacement.chop(1);
    m_doc.history().breakTyping();
    QTextCursor c(doc);
    c.beginEditBlock();
    c.setPosition(block.position());
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    c.insertText(replacement);
    c.endEditBlock();
    m_doc.history().breakTyping();
    restyleParagraph({ block.position(), replacement.size() });
    return true;
}

namespace {

bool isSeparator(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    const char16_t u = c.unicode();
    if (c.isSpace() || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
        return true;
    // A lone surrogate counts as a blank.
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

void CheckboxTextView::insertDrawingEmbed(const QString &title, const QString &relativePath)
{
    const QString text = normalizedText();
    const qsizetype n = text.size();
    QTextCursor c = textCursor();
    const qsizetype start = c.selectionStart();
    const qsizetype end = c.selectionEnd();
    QString front;
    if (start > 0) {
        if (!isSeparator(text, start - 1)) {
            front = QStringLiteral(" ");
        } else {
            qsizetype i = start - 1;
            while (i > 0 && isSeparator(text, i))
                --i;
            if (text.at(i) == u')' && !isSeparator(text, i))
                front = QStringLiteral(" ");
        }
    }
    const QString back = end >= n || !isSeparator(text, end) ? QStringLiteral(" ") : QString();
    const QString inserted = front + QStringLiteral("![") + title + QStringLiteral("](") + relativePath
        + QStringLiteral(")") + back;
    m_doc.history().breakTyping();
    c.insertText(inserted);
    m_doc.history().breakTyping();
    placeCaret(start + inserted.size());
    reapplyStyling(true);
}

} // namespace mirvo
