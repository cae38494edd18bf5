// The formats of CalendarService: fixed ones for what is stored in text, localised ones for what is
// shown.
#include "core/calendar/CalendarService.h"

#include "platform/calendarstore/LocalTime.h"

#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/ustring.h>

#include <map>
#include <memory>
#include <tuple>

namespace mirvo {

namespace {
// Lets unique_ptr release the ICU handle through ICU's own close function, on the early returns
// too.
struct DateFormatCloser
{
    void operator()(UDateFormat *f) const { udat_close(f); }
};
struct PatternGeneratorCloser
{
    void operator()(UDateTimePatternGenerator *g) const { udatpg_close(g); }
};

// Guards both the pinned locale and the formatter cache in displayFormat().
QMutex &displayMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty means that the system locale applies. Hold displayMutex() while using the returned
// reference.
QString &pinnedLocale()
{
    static QString locale;
    return locale;
}

// Formatters per locale, skeleton and zone, made once: building one costs far more than using it.
std::unique_ptr<UDateFormat, DateFormatCloser> makeFormat(
    const QByteArray &locale, const char *skeleton, const QString &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorCloser> generator(
        udatpg_open(locale.constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    const QString wanted = QString::fromLatin1(skeleton);
    UChar pattern[128];
    // ICU arranges the skeleton's fields the way the locale writes them: "ddMMyyyy" becomes
    // "dd.MM.yyyy" for de_DE. A pattern that does not fit into 128 units sets a failure status and
    // ends in nullptr below.
    const int32_t length = udatpg_getBestPattern(generator.get(),
        reinterpret_cast<const UChar *>(wanted.utf16()), int32_t(wanted.size()), pattern, 128, &status);
    if (U_FAILURE(status))
        return nullptr;
    // UDAT_PATTERN in both style arguments makes ICU use the given pattern. The zone is passed
    // explicitly, so the result does not hang on ICU's default zone.
    UDateFormat *format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.constData(),
        reinterpret_cast<const UChar *>(zone.utf16()), int32_t(zone.size()), pattern, length, &status);
    if (U_FAILURE(status))
        return nullptr;
    return std::unique_ptr<UDateFormat, DateFormatCloser>(format);
}

QString fixed(const QDateTime &at, const char *format)
{
    // The conversion to local time comes first because it can change the day: 23:30 UTC is already
    // 00:30 of the next day one hour further east. The C locale keeps digits and separators the
    // same for each user.
    return QLocale::c().toString(at.toLocalTime(), QString::fromLatin1(format));
}
} // namespace

QString CalendarService::formatDate(const QDateTime &at)
{
    return fixed(at, "yyyy-MM-dd");
}

QString CalendarService::formatDate(QDate day)
{
    return QLocale::c().toString(day, u"yyyy-MM-dd");
}

std::optional<QDate> CalendarService::parseDate(const QString &text)
{
    // Month and day may have one digit, the year needs four: "2024-3-5" is read as 5 March 2024.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits only; "2024-02-30" gets this far and is refused here.
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QString CalendarService::formatTime(const QDateTime &at)
{
    return fixed(at, "HH:mm");
}

QString CalendarService::formatDateTime(const QDateTime &at)
{
    return fixed(at, "yyyy-MM-dd HH:mm");
}

std::optional<QDateTime> CalendarService::parseDateTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt());
    // "24:00" fits the pattern too, but QTime ends at 23:59, so it gives nullopt.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return platform::LocalTime::at(day, time);
}

QString CalendarService::isoTimestamp(const QDateTime &at)
{
    // UTC makes Qt write a "Z" at the end, as in "2024-03-05T12:00:00Z".
    return at.toUTC().toString(Qt::ISODate);
}

QString CalendarService::displayDay(const QDateTime &at)
{
    return displayFormat("ddMMyyyy", at);
}

QString CalendarService::displayShortDay(const QDateTime &at)
{
    return displayFormat("EEddMM", at);
}

QString CalendarService::displayDateTime(const QDateTime &at)
{
    return displayFormat("ddMMyyyyHHmm", at);
}

void CalendarService::setDisplayLocale(const QString &locale)
{
    QMutexLocker lock(&displayMutex());
    // The cached formatters can stay, since the locale is part of their key and the next call
    // picks or builds the matching one.
    pinnedLocale() = locale;
}

QString CalendarService::displayFormat(const char *skeleton, const QDateTime &at)
{
    using Key = std::tuple<QByteArray, QByteArray, QString>;
    // Entries stay until the program ends. The lock is held from the lookup through udat_format(),
    // because threads share both the map and the formatters, and an ICU date formatter must not be
    // used by two threads at once.
    static std::map<Key, std::unique_ptr<UDateFormat, DateFormatCloser>> formats;
    QMutexLocker lock(&displayMutex());
    // The system locale is asked each time, so a changed locale shows at the next call.
    const QByteArray locale
        = (pinnedLocale().isEmpty() ? QLocale::system().name() : pinnedLocale()).toLatin1();
    // Part of the key, so a changed system zone gets its own formatter instead of one that still
    // shows the old time.
    const QString zone = QString::fromUtf8(platform::LocalTime::systemZone().id());
    const Key key { locale, QByteArray(skeleton), zone };
    auto it = formats.find(key);
    // A failed build is stored as a null entry. It is not tried again for this key, and later
    // calls go straight to the fallback below.
    if (it == formats.end())
        it = formats.emplace(key, makeFormat(locale, skeleton, zone)).first;
    if (!it->second)
        return QLocale::c().toString(at.toLocalTime(), QLocale::ShortFormat);
    UChar out[256];
    UErrorCode status = U_ZERO_ERROR;
    // UDate counts milliseconds since 1970, as Qt does here. A text longer than 256 units is a
    // failure and gives an empty string; otherwise the returned length marks the end.
    const int32_t length
        = udat_format(it->second.get(), UDate(at.toMSecsSinceEpoch()), out, 256, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar *>(out), length);
}

} // namespace mirvo
