#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

class StateContext;

// Meeting notes: ordinary notes that belong to one event, or one occurrence of a series, through an
// event-note marker that carries the event's key. Finds an event's note, creates one from a
// template or the built-in text, and keeps older markers and event backlinks tidy.
class MeetingNotes
{
public:
    using Event = platform::CalendarEvent;

    explicit MeetingNotes(StateContext &context);

    std::optional<QString> noteForEvent(const Event &event) const;
    void upgradeLegacyMarker(const Event &event);
    // Opens the event's note when it has one, else creates it (from the template given, or the one
    // chosen for it); the note's path, or none when nothing could be written (the status says why).
    std::optional<QString> createMeetingNote(const Event &event, const std::optional<QString> &templatePath);
    QList<QString> templateFiles();
    std::optional<QString> dailyNoteTemplateURL() const;
    bool hasEventBacklink(const Event &event) const;
    void removeEventBacklink(const Event &event);

private:
    StateContext &m_context;
};

} // namespace mirvo
