#include "ui/editor/input/TypingRules.h"

#include "core/markdown/CaretPlaces.h"
#include "core/markdown/TypedText.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/RuleEdits.h"

namespace mirvo {

TypingRules::TypingRules(EditorSurface &view)
    : m_view(view)
{ }

void TypingRules::beforeTyping()
{
    const TextEdit edit = RuleEdits::caretLine(m_view);
    if (const auto caret = CaretPlaces::beforeTyping(edit))
        RuleEdits::placeCaret(m_view, edit, *caret);
}

bool TypingRules::afterInsert(const QString &inserted)
{
    // The line of the character before the caret: at a line's start, the line above.
    const TextEdit edit = RuleEdits::caretLine(m_view, true);
    const QDate today = m_today ? m_today() : QDate::currentDate();
    const TypedText::Outcome outcome = TypedText::afterInsert(edit, inserted, today);
    if (outcome.edit)
        RuleEdits::apply(m_view, edit, *outcome.edit);
    if (!outcome.asksForRecording)
        return true;
    if (m_recording)
        m_recording();
    return false;
}

} // namespace mirvo
