/*
 * Formats an instant through ICU in three steps: find the locale's pattern for the skeleton, open
 * a formatter with that pattern and the system time zone, and format into a fixed buffer. When a
 * step fails or its result does not fit, the ISO date is returned instead.
 */
#include "core/text/DateSkeleton.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <memory>

namespace mirvo {

namespace {
struct PatternGeneratorClose
{
    void operator()(UDateTimePatternGenerator *g) const { udatpg_close(g); }
};
struct DateFormatClose
{
    void operator()(UDateFormat *f) const { udat_close(f); }
};

// Points into the string's own buffer without copying, so the string must outlive the use of the
// pointer.
const UChar *u16(const QString &s)
{
    return reinterpret_cast<const UChar *>(s.utf16());
}
} // namespace

QString formatDateSkeleton(const QDateTime &when, const QString &skeleton, const QString &locale)
{
    const QByteArray loc = (locale.isEmpty() ? QLocale().name() : locale).toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorClose> gen(
        udatpg_open(loc.constData(), &status));
    if (U_FAILURE(status))
        return when.date().toString(Qt::ISODate);

    UChar pattern[128];
    const int32_t len
        = udatpg_getBestPattern(gen.get(), u16(skeleton), int32_t(skeleton.size()), pattern, 128, &status);
    // A length of exactly 128 is only a warning to ICU, not a failure, but leaves no room for the
    // terminator.
    if (U_FAILURE(status) || len >= 128)
        return when.date().toString(Qt::ISODate);

    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    std::unique_ptr<UDateFormat, DateFormatClose> fmt(
        udat_open(UDAT_PATTERN, UDAT_PATTERN, loc.constData(), zone.isEmpty() ? nullptr : u16(zone),
            zone.isEmpty() ? 0 : int32_t(zone.size()), pattern, len, &status));
    if (U_FAILURE(status))
        return when.date().toString(Qt::ISODate);

    UChar out[256];
    const int32_t outLen
        = udat_format(fmt.get(), UDate(when.toMSecsSinceEpoch()), out, 256, nullptr, &status);
    if (U_FAILURE(status) || outLen >= 256)
        return when.date().toString(Qt::ISODate);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out), outLen);
}

} // namespace mirvo
