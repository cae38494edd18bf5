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

    // The key a note's marker carries for the event (BlockEdits::eventKey); empty: no key.
    static QString eventKey(const Event &event);
    // "<!-- evtnote:KEY -->".
    static QString marker(const QString &key);
    // The day text of a meeting note's file name: the start as a day in the user's locale, with
    // "/" and ":" replaced as in the title.
    static QString fileNameDay(const Event &event);
    // "<title> — <day>.md" with every "/" of both replaced by "-" and every ":" by " -": nothing
    // from an event can name another folder.
    static QString fileName(const Event &event);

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
    QString vaultRoot() const;
    QString templatesFolder() const;
    bool noteBelongsTo(const QString &note, const Event &event) const;
    void upgradeMarker(const QString &note, const QString &oldKey, const QString &newKey);
    void stripBacklinkFromNote(const QString &note);
    std::optional<QString> chooseTemplate();
    QString contentFor(const Event &event, const std::optional<QString> &templatePath) const;
    // Whether the event's calendar takes changes of its events.
    bool calendarWritable(const Event &event) const;

    StateContext &m_context;
};

} // namespace mirvo
