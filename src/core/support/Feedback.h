#pragma once

#include "core/support/AppNotice.h"
#include "platform/crash/CrashReports.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace mirvo {

// The request for a short feedback mail: counts the days the program is used, says when it is due,
// postpones it, finds the last crash and failed transcription, and builds and opens the mail.
// Main thread only.
class Feedback
{
public:
    Feedback() = delete;

    static constexpr const char *kNutzungstageKey = "feedbackNutzungstage";
    static constexpr const char *kLetzterNutzungstagKey = "feedbackLetzterNutzungstag";
    static constexpr const char *kSpaeterBisKey = "feedbackSpaeterBis";
    static constexpr const char *kFertigKey = "feedbackFertig";
    static constexpr int kFaelligAbTag = 5;
    static constexpr qint64 kSpaeterSekunden = 604800; // a week
    static constexpr const char *kSupportAddress = "feedback@mirvo.de";
    // The first line of the report the transcription writes after a failure.
    static constexpr const char *kFailureTitle = "Mirvo — transcription failed";

    // The dates of the last mishaps; none where there was none.
    struct Pannen
    {
        std::optional<QDateTime> absturz;
        std::optional<QDateTime> transkription;
    };
    // Where the mishaps are read: the crash reports of this program, newest first, and the file
    // of the last transcription report (none when the program has no transcription).
    struct Sources
    {
        std::function<QList<platform::CrashReport>(int limit)> crashReports = &platform::CrashReports::newest;
        QString transcriptionLog;
    };

    // Counts the day of `jetzt` (local time) once, however often the program becomes active on it.
    static void merkeNutzungstag(const QDateTime &jetzt);
    // From the fifth day of use on, unless it ended for good or is postponed past `jetzt`.
    static bool istFaellig(const QDateTime &jetzt);
    // The first time a week later; the second time for good.
    static void spaeter(const QDateTime &jetzt);

    // The sources letztePannen() reads; the window installs the transcription log's file.
    static void setSources(Sources sources);
    static const Sources &sources();
    static Pannen letztePannen();
    static Pannen letztePannen(const Sources &sources);

    // The mailto: link to the support address with subject and prepared body. `system` describes
    // the running Linux ("6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)").
    static QUrl mailURL(const QString &version, const QString &system);
    static QString systemDescription();
    // Opens the prepared mail in the user's mail program. It does not end the prompt.
    static void senden();

    // The sidebar notice that asks; "Later" postpones with the time `now` gives at the press.
    static AppNotice notice(std::function<QDateTime()> now);
};

} // namespace mirvo
