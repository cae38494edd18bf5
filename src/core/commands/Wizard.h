#pragma once

#include "core/commands/ConsoleIo.h"
#include "core/config/Config.h"

#include <QList>
#include <QString>

namespace mirvo {

// The part of the calendar store the setup dialogue needs: access, and the calendars a time
// block may be written to.
class WizardCalendars
{
public:
    struct Calendar
    {
        QString title;
        QString identifier;
        QString account;
    };

    virtual ~WizardCalendars() = default;
    // Fails when there is no access.
    virtual Done requestAccess() = 0;
    // The calendars whose contents may be changed, in the store's order.
    virtual QList<Calendar> writableCalendars() = 0;
};

// The first-run dialogue on the terminal: calendar access, the vault folder, the target calendar
// and the default duration, written into the configuration file; the chosen folder also becomes
// the first vault of a vault list, and every other key already there stays.
class Wizard
{
public:
    Wizard() = delete;

    // Runs the dialogue over standard input and output and the user's calendar store; returns
    // the saved configuration. Fails on no access, no writable calendar, a failed save, and when
    // the input ends before a vault folder and a calendar were chosen.
    static Result<Config> run();
    static Result<Config> run(WizardCalendars &calendars, const ConsoleIo &io);

    // A typed or dragged-in path as a plain path: quotes and escaped blanks removed, a leading
    // "~" expanded.
    static QString normalize(const QString &text);
};

} // namespace mirvo
