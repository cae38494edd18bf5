/*
 * Gives a browsing scope its title and symbol name, both chosen by its kind. The payload holds a
 * text or a time, and an accessor asked for the one it does not hold returns an empty value
 * instead of failing.
 */
#include "core/appstate/BrowseScope.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <QFileInfo>

namespace mirvo {

QString BrowseScope::text() const
{
    const auto *s = std::get_if<QString>(&m_payload);
    return s ? *s : QString();
}

QDateTime BrowseScope::when() const
{
    const auto *d = std::get_if<QDateTime>(&m_payload);
    return d ? *d : QDateTime();
}

QString BrowseScope::title(const QDateTime &now) const
{
    switch (m_kind) {
    case Kind::folder:
        // The payload is a path here: "notes/Work" is titled "Work".
        return QFileInfo(text()).fileName();
    case Kind::tag:
        return text();
    case Kind::day: {
        // Counts calendar days, not hours: at 00:10, a scope for 23:50 the evening before gives -1
        // and reads as yesterday. Days further off than one get a formatted date.
        const qint64 offset = now.date().daysTo(when().date());
        if (offset == 0)
            return L("Today");
        if (offset == -1)
            return L("Yesterday");
        if (offset == 1)
            return L("Tomorrow");
        return CalendarService::displayFormat("EEEEddMM", when());
    }
    case Kind::recent:
        return L("Recent");
    case Kind::archive:
        return L("Archive");
    case Kind::templates:
        return L("Templates");
    case Kind::trash:
        return L("Trash");
    case Kind::tasks:
        return L("Tasks");
    case Kind::recordings:
        return L("Recordings");
    case Kind::graph:
        return L("Links");
    }
    // Reached only by a value outside the listed kinds, as each case above returns.
    return QString();
}

QString BrowseScope::symbol() const
{
    switch (m_kind) {
    case Kind::folder:
        return QStringLiteral("folder");
    case Kind::tag:
        return QStringLiteral("number");
    case Kind::day:
        return QStringLiteral("calendar");
    case Kind::recent:
        return QStringLiteral("clock.arrow.circlepath");
    case Kind::archive:
        return QStringLiteral("archivebox");
    case Kind::templates:
        return QStringLiteral("doc.on.doc");
    case Kind::trash:
        return QStringLiteral("trash");
    case Kind::tasks:
        return QStringLiteral("checklist");
    case Kind::recordings:
        return QStringLiteral("waveform");
    case Kind::graph:
        return QStringLiteral("network");
    }
    return QString();
}

} // namespace mirvo
