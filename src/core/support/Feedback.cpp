/*
 * Keeps the state of the feedback prompt in the user defaults and builds the mail it leads to.
 * merkeNutzungstag() raises a day counter; istFaellig() weighs it against the postponement and the
 * final flag, which the two buttons made by notice() write. The places to look for mishaps sit in
 * one process-wide object that setSources() replaces and letztePannen() reads.
 */
#include "core/support/Feedback.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/support/AppVersion.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/settings/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>

namespace mirvo {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standard();
}

Feedback::Sources &installed()
{
    // Built on first use with the member defaults, so crash reports can be read even before
    // setSources() has run.
    static Feedback::Sources sources;
    return sources;
}

// A stored instant: written as ISO text, but a value QSettings kept as a date counts too.
std::optional<QDateTime> storedInstant(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? std::optional<QDateTime>(value.toDateTime()) : std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

// A file that does not exist has an invalid modification time and so yields no value.
std::optional<QDateTime> modified(const QString &file)
{
    const QDateTime at = QFileInfo(file).lastModified();
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

// A log that cannot be read, or is not UTF-8, tells of no failure.
bool lastTranscriptionFailed(const QString &log)
{
    if (log.isEmpty())
        return false;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The bytes are decoded when the result becomes a QString, so hasError() may only be asked
    // after that. An invalid byte anywhere in the file, not just in its first line, makes the
    // answer false.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(file.readAll());
    return !decode.hasError() && text.startsWith(QString::fromUtf8(Feedback::kFailureTitle));
}

} // namespace

void Feedback::merkeNutzungstag(const QDateTime &jetzt)
{
    // Days are counted, not the span between them: two activations on Monday and one on Friday
    // give 2.
    const QString day = CalendarService::formatDate(jetzt.toLocalTime());
    if (defaults().value(key(kLetzterNutzungstagKey)).toString() == day)
        return;
    defaults().setValue(key(kLetzterNutzungstagKey), day);
    // A counter that was never stored reads as 0, so the first day stores 1.
    defaults().setValue(key(kNutzungstageKey), defaults().value(key(kNutzungstageKey)).toInt() + 1);
}

bool Feedback::istFaellig(const QDateTime &jetzt)
{
    // The final flag outranks everything else, whatever the counter or the postponement says.
    if (defaults().boolValue(key(kFertigKey))
        || defaults().value(key(kNutzungstageKey)).toInt() < kFaelligAbTag)
        return false;
    // A missing or unreadable instant counts as not postponed. At exactly the stored instant the
    // prompt is due again.
    const std::optional<QDateTime> until = storedInstant(defaults().value(key(kSpaeterBisKey)));
    return !until || jetzt >= *until;
}

void Feedback::spaeter(const QDateTime &jetzt)
{
    // The mere presence of the key marks the second postponement, whatever instant it holds. It
    // therefore has to stay in the defaults after the week is over.
    if (defaults().contains(key(kSpaeterBisKey))) {
        defaults().setValue(key(kFertigKey), true);
        return;
    }
    // A fixed offset makes the ISO text carry that offset, so it names the same instant after a
    // change of time zone. Pressed at 10:00 with offset +01:00, it stores 10:00:00.000+01:00 seven
    // days later.
    defaults().setValue(key(kSpaeterBisKey),
        jetzt.addSecs(kSpaeterSekunden).toOffsetFromUtc(jetzt.offsetFromUtc()).toString(Qt::ISODateWithMs));
}

void Feedback::setSources(Sources sources)
{
    // Both members are replaced together; a caller that sets only the log file passes on the
    // default crash reader from the initialiser.
    installed() = std::move(sources);
}

const Feedback::Sources &Feedback::sources()
{
    return installed();
}

Feedback::Pannen Feedback::letztePannen()
{
    return letztePannen(installed());
}

Feedback::Pannen Feedback::letztePannen(const Sources &sources)
{
    Pannen pannen;
    if (sources.crashReports) {
        // One report is enough because the list comes newest first. An empty function, an empty
        // list or an invalid date leaves `absturz` unset.
        const QList<platform::CrashReport> newest = sources.crashReports(1);
        if (!newest.isEmpty() && newest.first().modified.isValid())
            pannen.absturz = newest.first().modified;
    }
    // The date of the failure is taken from the file's modification time, not from its text.
    if (lastTranscriptionFailed(sources.transcriptionLog))
        pannen.transkription = modified(sources.transcriptionLog);
    return pannen;
}

QUrl Feedback::mailURL(const QString &version, const QString &system)
{
    const QString body = L("What helps me:") + QStringLiteral("\n\n\n") + L("What I'm missing:")
        + QStringLiteral("\n\n\n—\nMirvo ") + version + QStringLiteral("\nLinux ") + system + u'\n';
    // Every character but the unreserved ones encoded, "&", "=" and "+" included, so that no
    // mail program reads a text as the start of another field.
    const QByteArray query = "subject=" + QUrl::toPercentEncoding(L("Feedback on Mirvo %@", version))
        + "&body=" + QUrl::toPercentEncoding(body);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(key(kSupportAddress));
    // The query is percent-encoded already and thus plain ASCII. Strict mode takes it as it stands
    // instead of trying to correct it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString Feedback::systemDescription()
{
    return QSysInfo::kernelVersion() + QStringLiteral(", ") + QSysInfo::prettyProductName();
}

void Feedback::senden()
{
    platform::LinkOpener::open(mailURL(AppVersion::current(), systemDescription()));
}

AppNotice Feedback::notice(std::function<QDateTime()> now)
{
    AppNotice notice;
    notice.title = L("Everything for today is done");
    notice.detail = L("What helps, what's missing? A short email is enough.");
    notice.symbol = QStringLiteral("checkmark.circle");
    notice.actionLabel = L("Send feedback");
    notice.action = [] {
        // Before the mail program opens: the prompt ends even if no mail is ever sent.
        defaults().setValue(key(kFertigKey), true);
        senden();
    };
    // `now` is copied because the notice outlives this call; an empty function falls back to the
    // system clock.
    notice.laterAction = [now] { spaeter(now ? now() : QDateTime::currentDateTime()); };
    return notice;
}

} // namespace mirvo
