#include "ui/editor/input/TypingRules.h"

#include "core/calendar/CalendarService.h"
#include "core/markdown/DateWords.h"
#include "core/markdown/LinePatterns.h"
#include "core/tasks/TaskPriority.h"
#include "ui/editor/input/TaskPrefix.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QTextBlock>
#include <QTextDocument>

namespace mirvo {

TypingRules::TypingRules(CheckboxTextView &view)
    : m_view(view)
{ }

void TypingRules::beforeTyping()
{
    const QTextCursor c = m_view.textCursor();
    if (c.hasSelection())
        return;
    const auto prefix = TaskPrefix::of(c.block());
    const qsizetype caret = c.position();
    if (prefix && prefix->indentEnd <= caret && caret < prefix->prefixEnd)
        m_view.placeCaret(prefix->prefixEnd);
}

bool TypingRules::afterInsert(const QString &inserted)
{
    if (inserted == u"]") {
        if (!expandShorthand(LinePatterns::dashBoxShorthand()))
            expandShorthand(LinePatterns::starShorthand());
    } else if (inserted == u" ") {
        if (!expandShorthand(LinePatterns::starSpaceShorthand()) && !expandDateWord())
            expandPriorityWord();
    }
    static const QString microphone = QString::fromUtf8("\U0001F399");
    if (inserted.contains(microphone) && expandRecordingEmoji())
        return false;
    return true;
}

std::optional<TypingRules::LineToCaret> TypingRules::lineStartToCaret() const
{
    const QTextCursor c = m_view.textCursor();
    const qsizetype caret = c.position();
    const QTextDocument *doc = m_view.document();
    if (c.hasSelection() || caret <= 0 || caret > doc->characterCount() - 1)
        return std::nullopt;
    const QTextBlock block = doc->findBlock(int(caret - 1));
    const qsizetype start = block.position();
    QString text = block.text().left(caret - start);
    // The caret at the start of a line: the line before it ends with its line break.
    if (caret - start > text.size())
        text.append(u'\n');
    return LineToCaret { start, caret, text };
}

bool TypingRules::expandShorthand(const QRegularExpression &pattern)
{
    const auto line = lineStartToCaret();
    if (!line)
        return false;
    const QRegularExpressionMatch m = pattern.match(line->text);
    if (!m.hasMatch())
        return false;
    const QString task = m.captured(1) + QStringLiteral("- [ ] ");
    return m_view.replaceText({ line->start, line->text.size() }, task, line->start + task.size());
}

bool TypingRules::expandDateWord()
{
    const auto line = lineStartToCaret();
    if (!line)
        return false;
    const QRegularExpressionMatch m = LinePatterns::dateWordRE().match(line->text);
    if (!m.hasMatch())
        return false;
    const QDate today = m_today ? m_today() : QDate::currentDate();
    const auto day = DateWords::resolveDateWord(m.captured(1), today);
    if (!day)
        return false;
    // "@" and the word; the blank typed after them stays.
    const TextRange word { line->start + m.capturedStart(0), 1 + m.capturedLength(1) };
    const QString date = QStringLiteral(">") + CalendarService::formatDate(*day);
    return m_view.replaceText(word, date, line->caret + date.size() - word.length);
}

bool TypingRules::expandPriorityWord()
{
    const auto line = lineStartToCaret();
    if (!line)
        return false;
    const QTextBlock block = m_view.document()->findBlock(int(line->caret - 1));
    if (!TaskPrefix::of(block))
        return false;
    const QRegularExpressionMatch m = LinePatterns::priorityWordRE().match(line->text);
    if (!m.hasMatch())
        return false;
    const auto priority = TaskPriority::resolveShorthand(m.capturedView(1));
    if (!priority || *priority == TaskPriority::none)
        return false;
    const QString canonical = priority->word();
    if (m.capturedView(1) == canonical)
        return false;
    const TextRange token { line->start + m.capturedStart(1), m.capturedLength(1) };
    return m_view.replaceText(token, canonical, line->caret + canonical.size() - token.length);
}

bool TypingRules::expandRecordingEmoji()
{
    const auto line = lineStartToCaret();
    if (!line)
        return false;
    QString rest = line->text;
    rest.remove(QChar(0xFE0F));
    if (rest.trimmed() != QString::fromUtf8("\U0001F399"))
        return false;
    m_view.replaceText({ line->start, line->text.size() }, QString(), line->start);
    if (m_recording)
        m_recording();
    return true;
}

} // namespace mirvo
