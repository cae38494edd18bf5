/*
 * Fills the shared preview fields from an event and derives the duration and the title to save.
 */
#include "ui/planning/EventPreviewFields.h"

#include "core/i18n/Localization.h"

#include <algorithm>

namespace mirvo {

void EventPreviewFields::mirror(const platform::CalendarEvent &event)
{
    static const QString doneMark = QStringLiteral("✓ ");
    title = event.title.startsWith(doneMark) ? event.title.mid(doneMark.size()) : event.title;
    start = event.start;
    end = event.end;
    location = event.location;
}

int EventPreviewFields::durationMinutes() const
{
    // Seconds are cut off, so 30 min 45 s counts as 30. Three minutes, or an end before the start,
    // gives 5.
    return int(std::max<qint64>(5, start.secsTo(end) / 60));
}

QString EventPreviewFields::titleForChange(const platform::CalendarEvent &event) const
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (!event.title.isEmpty())
        return event.title;
    return L("Event");
}

} // namespace mirvo
