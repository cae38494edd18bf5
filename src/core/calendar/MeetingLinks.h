#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace mirvo {

// Finds the video meeting of an event: its URL field, else the first Microsoft Teams, Zoom or
// Google Meet link in its notes, the services tried in that order. Only http and https links are
// given out, since the result is handed to the system to open; anything else counts as no link.
class MeetingLinks
{
public:
    // Teams, Zoom, Meet, case-insensitive, built once; a pattern that does not compile is left out.
    static const QList<QRegularExpression> &meetingLinkRegexes();
    // Pure: reads the event and changes nothing. The event's location is not searched.
    static std::optional<QUrl> meetingURL(const platform::CalendarEvent &event);
};

} // namespace mirvo
