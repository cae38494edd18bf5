#pragma once

#include "core/appstate/TaskNotes.h"

#include <QString>

namespace mirvo {

// A conversion of a task line into a task note while it is under way. The note is made first and
// the line replaced by its link after, so a program killed in between would leave the task twice:
// as its line and as its note. What the conversion is about to make is noted in the state folder
// before it is made, and the notice goes once the conversion is over, whichever way; the next start
// takes back what a conversion left whose line never came to link its note.
class PendingConversion
{
public:
    // A conversion of a task line of `source`; nothing is noted until `note` is called.
    explicit PendingConversion(QString source);
    // The conversion is over: its notice goes.
    ~PendingConversion();
    PendingConversion(const PendingConversion &) = delete;
    PendingConversion &operator=(const PendingConversion &) = delete;

    // Notes what the conversion is about to have made, replacing what was noted before.
    void note(const TaskNotes::Made &made);

    // Where the notices lie: "conversions" in the program's state folder.
    static QString folder();
    // At the start: a conversion whose line links its note is kept as it is; of one whose line
    // does not, what it made is taken back (what was changed since stays). The number taken back.
    static int settle();
    // Tests kill the program at these points: it stops itself there when MIRVO_STOP_IN_CONVERSION
    // names the point.
    static void stopHereForTesting(const char *point);

private:
    QString m_source;
    QString m_path;
};

} // namespace mirvo
