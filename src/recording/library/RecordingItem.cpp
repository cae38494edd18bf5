/*
 * Turns a recording's stored values into display texts and supplies the fallback date; a missing
 * duration becomes a dash.
 */
#include "recording/library/RecordingItem.h"

#include "core/calendar/CalendarService.h"
#include "recording/transcripts/TranscriptText.h"

namespace mirvo {

QString RecordingItem::durationText() const
{
    if (!duration)
        return QStringLiteral("–");
    return TranscriptText::durationText(*duration);
}

QString RecordingItem::dateText() const
{
    return CalendarService::displayDateTime(date);
}

// Midnight UTC on 1 January of year 1, so undated recordings sort last in a newest-first list.
QDateTime RecordingItem::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace mirvo
