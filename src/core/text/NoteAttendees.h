#pragma once

#include <QString>
#include <QStringList>

namespace mirvo {

// The names on a note's attendee line ("**Teilnehmer:** Anna, Ben" or "Attendees: …").
class NoteAttendees
{
public:
    NoteAttendees() = delete;

    // Among the first 30 lines, the first that (with every "*" removed and blanks trimmed)
    // starts with "teilnehmer" or "attendees", ignoring case, and holds a ":": the text after
    // its first ":" split at "," and trimmed, empty names left out. Empty without such a line.
    static QStringList in(const QString &text);
};

} // namespace mirvo
