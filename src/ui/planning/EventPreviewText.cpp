/*
 * Turns an event, its linked task and the preview's fields into the strings the preview shows; no
 * function needs another to have run first. A repetition is read in two ways, as the stored rule
 * and as the bare fact that the event repeats, and the repeat texts depend on which of the two is
 * there.
 */
#include "ui/planning/EventPreviewText.h"

#include "core/calendar/BlockRepeat.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/planning/EventPreviewFields.h"
#include "ui/tasks/TaskDatePill.h"

#include <QDate>
#include <QFileInfo>

namespace mirvo {

QStringList EventPreviewText::attendees(const platform::CalendarEvent &event)
{
    QStringList names;
    for (const platform::CalendarEvent::Attendee &a : event.attendees) {
        if (!a.name.isEmpty())
            names << a.name;
        else
            // The store keeps a mail address without its scheme; any other address as written.
            names << (a.email.contains(u':') ? a.email : QStringLiteral("mailto:") + a.email);
    }
    return names;
}

std::optional<QString> EventPreviewText::invitation(const platform::CalendarEvent &event)
{
    const QString text = event.notes.trimmed();
    // Only the beginning is compared, so such notes count as none even when more text follows.
    if (text.isEmpty() || text.startsWith(QStringLiteral("Zeitblock aus quorvel")))
        return std::nullopt;
    return text;
}

std::optional<platform::RecurrenceRule> EventPreviewText::customRule(const platform::CalendarEvent &event)
{
    // No rule and a rule the picker can show both give nothing, so an empty result does not mean
    // that the event happens only once.
    if (!event.recurrence || BlockRepeat::from(*event.recurrence))
        return std::nullopt;
    return event.recurrence;
}

QString EventPreviewText::dayLabel(const QDateTime &at)
{
    return TaskDatePill::describe(CalendarService::formatDate(at.date())).label;
}

QString EventPreviewText::timeRange(const QDateTime &start, const QDateTime &end)
{
    return CalendarService::formatTime(start) + QStringLiteral("–") + CalendarService::formatTime(end);
}

QString EventPreviewText::subline(const EventPreviewFields &fields, const std::optional<VaultTask> &task)
{
    if (!task) {
        return CalendarService::displayShortDay(fields.start)
                   .replace(QStringLiteral(". "), QStringLiteral(" "))
            + QStringLiteral(" · ") + timeRange(fields.start, fields.end);
    }
    if (task->source == VaultTask::Source::frontmatter)
        return L("Task note");
    return L("Task from %1$@ · line %2$lld", QFileInfo(task->file).completeBaseName(), task->lineIndex + 1);
}

QString EventPreviewText::repeatChipText(const platform::CalendarEvent &event)
{
    if (customRule(event))
        return L("Custom rule");
    if (event.recurrence) {
        if (const std::optional<BlockRepeat> repeat = BlockRepeat::from(*event.recurrence))
            return repeat->label();
    }
    // Reached with a repeating event only when it carries no rule to name, so it reads as a series
    // instead of offering to add a repetition.
    return event.hasRecurrenceRules() ? L("Series") : L("+ Repeat");
}

} // namespace mirvo
