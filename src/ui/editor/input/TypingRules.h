#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace mirvo {

class EditorSurface;

// What the editor does on its own to the line while text arrives (typed, composed, pasted or
// dropped), on the view: typing on a task's bullet or box lands in the title (CaretPlaces), the
// shorthands, date and priority words and the microphone are the rules of TypedText. Every
// rewrite is one undo step of its own, so one undo gives back just what was typed.
class TypingRules
{
public:
    explicit TypingRules(EditorSurface &view);

    // The day the date words count from (today unless set).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    // Called when the microphone alone on a line asks for a recording at the caret.
    void setRecordingHook(std::function<void()> hook) { m_recording = std::move(hook); }

    // Before ordinary typing: a caret on a task's indent end, bullet or box moves to the title.
    void beforeTyping();
    // After text came in. False when the recording emoji took it (nothing else follows).
    bool afterInsert(const QString &inserted);

private:
    EditorSurface &m_view;
    std::function<QDate()> m_today;
    std::function<void()> m_recording;
};

} // namespace mirvo
