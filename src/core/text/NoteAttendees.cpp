/*
 * Finds a note's attendee line near its top and splits the text after the colon into names.
 */
#include "core/text/NoteAttendees.h"

namespace mirvo {

QStringList NoteAttendees::in(const QString &text)
{
    qsizetype from = 0;
    for (int n = 0; n < 30 && from <= text.size(); ++n) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        QString line = text.mid(from, end - from);
        // Stars go before the trim: "** Attendees:** Anna" becomes "Attendees: Anna".
        line.remove(u'*');
        line = line.trimmed();
        const bool named = line.startsWith(QLatin1String("teilnehmer"), Qt::CaseInsensitive)
            || line.startsWith(QLatin1String("attendees"), Qt::CaseInsensitive);
        const qsizetype colon = line.indexOf(u':');
        // A line without a colon is passed over; the first attendee line with one ends the search,
        // even when it yields no names.
        if (named && colon >= 0) {
            QStringList names;
            for (const QString &part : line.mid(colon + 1).split(u',')) {
                const QString name = part.trimmed();
                if (!name.isEmpty())
                    names.append(name);
            }
            return names;
        }
        if (end >= text.size())
            break;
        from = end + 1;
    }
    return {};
}

} // namespace mirvo
