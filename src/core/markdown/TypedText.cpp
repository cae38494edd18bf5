/*
 * Turns short forms into their full text right after something was inserted before the caret.
 * afterInsert chooses the candidates by what came in; each helper takes the line up to the caret
 * from lineStartToCaret, tests it and builds its answer with replaced, which also carries the new
 * caret position. The text itself is not touched here: the result is a proposed edit, and an empty
 * one means that the short form does not apply.
 */
#include "core/markdown/TypedText.h"

#include "core/calendar/CalendarService.h"
#include "core/markdown/DateWords.h"
#include "core/markdown/LinePatterns.h"
#include "core/markdown/TaskPrefix.h"
#include "core/tasks/TaskPriority.h"

namespace mirvo {

namespace {

// From the start of the line of the character before the caret up to the caret.
struct LineToCaret
{
    qsizetype start = 0;
    qsizetype caret = 0;
    QString text;
};

std::optional<LineToCaret> lineStartToCaret(const TextEdit &edit)
{
    const qsizetype caret = edit.caret;
    // Everything below looks at the character before the caret, so a caret at 0, one past the
    // text's end or a selection gives no line at all.
    if (edit.hasSelection() || caret <= 0 || caret > edit.text.size())
        return std::nullopt;
    const TextRange line = edit.lineAt(caret - 1);
    QString text = edit.text.mid(line.location, std::min(line.length, caret - line.location));
    // The caret at the start of a line: the line before it ends with its line break.
    if (caret - line.location > text.size())
        text.append(u'\n');
    return LineToCaret { line.location, caret, text };
}

std::optional<EditResult> replaced(
    const TextEdit &edit, TextRange range, const QString &with, qsizetype caret)
{
    // A range that may not be written yields no edit, which callers treat like a short form that
    // did not match.
    if (!edit.writable(range))
        return std::nullopt;
    return EditResult { { TextChange { range, with } }, caret };
}

std::optional<EditResult> expandShorthand(const TextEdit &edit, const QRegularExpression &pattern)
{
    const auto line = lineStartToCaret(edit);
    if (!line)
        return std::nullopt;
    const QRegularExpressionMatch m = pattern.match(line->text);
    if (!m.hasMatch())
        return std::nullopt;
    // The first capture is kept in front of the new box. With a 2-character capture on a line
    // starting at 10, the task text is 8 long and the caret lands at 18.
    const QString task = m.captured(1) + QStringLiteral("- [ ] ");
    return replaced(edit, { line->start, line->text.size() }, task, line->start + task.size());
}

std::optional<EditResult> expandDateWord(const TextEdit &edit, QDate today)
{
    const auto line = lineStartToCaret(edit);
    if (!line)
        return std::nullopt;
    const QRegularExpressionMatch m = LinePatterns::dateWordRE().match(line->text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto day = DateWords::resolveDateWord(m.captured(1), today);
    if (!day)
        return std::nullopt;
    // "@" and the word; the blank typed after them stays.
    const TextRange word { line->start + m.capturedStart(0), 1 + m.capturedLength(1) };
    const QString date = QStringLiteral(">") + CalendarService::formatDate(*day);
    // The caret shifts by the difference in length: at 8, with a 7-character word and an
    // 11-character date, it moves to 12, still behind the blank.
    return replaced(edit, word, date, line->caret + date.size() - word.length);
}

std::optional<EditResult> expandPriorityWord(const TextEdit &edit)
{
    const auto line = lineStartToCaret(edit);
    if (!line)
        return std::nullopt;
    // The task check gets the whole line, including what follows the caret, while the priority
    // word is searched only up to the caret.
    const TextRange whole = edit.lineAt(line->caret - 1);
    if (!TaskPrefix::of(QStringView(edit.text).mid(whole.location, whole.length), whole.location))
        return std::nullopt;
    const QRegularExpressionMatch m = LinePatterns::priorityWordRE().match(line->text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto priority = TaskPriority::resolveShorthand(m.capturedView(1));
    if (!priority || *priority == TaskPriority::none)
        return std::nullopt;
    const QString canonical = priority->word();
    // A word already in canonical form needs no edit, so none is proposed that would replace it
    // with itself.
    if (m.capturedView(1) == canonical)
        return std::nullopt;
    const TextRange token { line->start + m.capturedStart(1), m.capturedLength(1) };
    return replaced(edit, token, canonical, line->caret + canonical.size() - token.length);
}

std::optional<TypedText::Outcome> expandRecordingEmoji(const TextEdit &edit)
{
    const auto line = lineStartToCaret(edit);
    if (!line)
        return std::nullopt;
    QString rest = line->text;
    // U+FE0F only selects the emoji's presentation; dropping it lets the microphone match with or
    // without it.
    rest.remove(QChar(0xFE0F));
    if (rest.trimmed() != QString::fromUtf8("\U0001F399"))
        return std::nullopt;
    return TypedText::Outcome { replaced(edit, { line->start, line->text.size() }, QString(), line->start),
        true };
}

} // namespace

TypedText::Outcome TypedText::afterInsert(const TextEdit &edit, const QString &inserted, QDate today)
{
    if (inserted == u"]") {
        auto task = expandShorthand(edit, LinePatterns::dashBoxShorthand());
        return { task ? task : expandShorthand(edit, LinePatterns::starShorthand()) };
    }
    if (inserted == u" ") {
        // The order decides when several could apply: the first helper with an edit wins, so one
        // blank leads to at most one replacement.
        if (auto task = expandShorthand(edit, LinePatterns::starSpaceShorthand()))
            return { task };
        if (auto date = expandDateWord(edit, today))
            return { date };
        return { expandPriorityWord(edit) };
    }
    static const QString microphone = QString::fromUtf8("\U0001F399");
    if (inserted.contains(microphone)) {
        if (auto recording = expandRecordingEmoji(edit))
            return *recording;
    }
    return {};
}

} // namespace mirvo
