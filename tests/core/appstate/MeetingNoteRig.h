#pragma once

#include "ScopedDisplayLocale.h"
#include "TaskRig.h"

#include "core/appstate/MeetingNotes.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"

#include <QDirIterator>

// Readable failure messages for the paths and texts these tests compare.
inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    if (s)
        PrintTo(*s, os);
    else
        *os << "none";
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace mirvo::test {

// The task rig with German day texts and a few helpers for events and the vault's files.
struct MeetingNoteRig : TaskRig
{
    ScopedDisplayLocale german { QStringLiteral("de_DE") };

    MeetingNotes &meetings() { return state->meetingNotes(); }
    platform::CalendarEvent event(const QString &id) const { return *service->findEvent(id); }
    platform::CalendarEvent occurrence(const QString &uid, QDate day) const
    {
        const auto found = service->occurrence(uid, day);
        EXPECT_TRUE(found) << "no occurrence of " << uid.toStdString();
        return found.value_or(platform::CalendarEvent {});
    }
    // Every file of the vault, relative to it, sorted.
    QStringList files() const
    {
        QStringList list;
        QDirIterator it(vault, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            list.append(QDir(vault).relativeFilePath(it.next()));
        list.sort();
        return list;
    }
};

} // namespace mirvo::test
