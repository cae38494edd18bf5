#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QRegularExpression;

namespace mirvo {

class CheckboxTextView;

// What the editor does on its own to the line while text arrives (typed, composed, pasted or
// dropped): typing on a task's bullet or box lands in the title, "-[]", "*[]" and "* " become a
// task, "@" with a day word becomes the date, priority words take their canonical form on task
// lines, and the microphone alone on a line asks for a recording. Every rewrite is one undo step
// of its own, so one undo gives back just what was typed.
class TypingRules
{
public:
    explicit TypingRules(CheckboxTextView &view);

    // The day the date words count from (today unless set).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    // Called when the microphone alone on a line asks for a recording at the caret.
    void setRecordingHook(std::function<void()> hook) { m_recording = std::move(hook); }

    // Before ordinary typing: a caret on a task's indent end, bullet or box moves to the title.
    void beforeTyping();
    // After text came in. False when the recording emoji took it (nothing else follows).
    bool afterInsert(const QString &inserted);

private:
    // From the start of the line of the character before the caret up to the caret.
    struct LineToCaret
    {
        qsizetype start = 0;
        qsizetype caret = 0;
        QString text;
    };
    std::optional<LineToCaret> lineStartToCaret() const;

    bool expandShorthand(const QRegularExpression &pattern);
    bool expandDateWord();
    bool expandPriorityWord();
    bool expandRecordingEmoji();

    CheckboxTextView &m_view;
    std::function<QDate()> m_today;
    std::function<void()> m_recording;
};

} // namespace mirvo
