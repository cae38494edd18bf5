// Link targets, the link resolver and the words for days.
#include "ui/editor/StylerVocabulary.h"
#include "core/markdown/StylerPatterns.h"

#include "core/i18n/Localization.h"
#include "core/text/Text.h"

#include <unicode/udatpg.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <memory>

namespace mirvo {

namespace {

struct PatternGeneratorCloser
{
    void operator()(UDateTimePatternGenerator *g) const { udatpg_close(g); }
};

// The locale's numeric day format ("dd.MM.yyyy", "MM/dd/yyyy", …) from ICU's pattern for the
// skeleton "ddMMyyyy", translated into a QDate format. Qt has no skeleton API.
QString localizedDayPattern(const QLocale &locale)
{
    // The lock is held to the end of the function, ICU calls included, so threads can share the
    // cache and each locale name is worked out once.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString name = locale.name();
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    // Stands when ICU fails or its pattern does not fit the buffer. It is cached like a real
    // answer, so a locale that failed is not tried again.
    QString result = QStringLiteral("dd.MM.yyyy");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorCloser> gen(
        udatpg_open(name.toUtf8().constData(), &status));
    if (U_SUCCESS(status) && gen) {
        const std::u16string skeleton = u"ddMMyyyy";
        UChar buffer[64];
        const int32_t len = udatpg_getBestPattern(
            gen.get(), skeleton.data(), int32_t(skeleton.size()), buffer, 64, &status);
        // The pattern is read by its length and needs no closing zero. Empty patterns and lengths
        // of 64 or more leave the fallback in place.
        if (U_SUCCESS(status) && len > 0 && len < 64) {
            QString icu = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), len);
            // ICU's "y" is the full year; Qt spells it "yyyy".
            QString qt;
            // A run of "y" of any length becomes one "yyyy" and everything else is copied as it
            // stands: "dd/MM/y" and "dd/MM/yyyy" both come out as "dd/MM/yyyy".
            for (qsizetype i = 0; i < icu.size();) {
                if (icu.at(i) == u'y') {
                    while (i < icu.size() && icu.at(i) == u'y')
                        ++i;
                    qt += QStringLiteral("yyyy");
                } else {
                    qt += icu.at(i++);
                }
            }
            result = qt;
        }
    }
    cache.insert(name, result);
    return result;
}

QString dayFormat(QDate date, const QLocale &locale)
{
    return date.toString(localizedDayPattern(locale));
}

QString weekdayName(QDate date, const QLocale &locale)
{
    return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
}

// The word for a day near today, or none when the day is more than a day away.
std::optional<QString> nearDayWord(qint64 diff)
{
    if (diff == 0)
        return L("Today");
    if (diff == 1)
        return L("Tomorrow");
    if (diff == -1)
        return L("Yesterday");
    return std::nullopt;
}

// Positive for days to come and negative for past ones: with today on 10 March, 12 March gives 2
// and 9 March gives -1.
qint64 daysFromToday(QDate date, const StyleEnvironment &env)
{
    return env.today.isValid() && date.isValid() ? env.today.daysTo(date) : 0;
}

} // namespace

std::optional<QString> StylerVocabulary::linkTarget(const QString &text)
{
    if (!text.startsWith(u'['))
        return text;
    const QRegularExpressionMatch m = StylerPatterns::get().mdLink.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString target = trimBlanks(m.capturedView(2));
    if (target.size() >= 2 && target.startsWith(u'<') && target.endsWith(u'>'))
        target = target.mid(1, target.size() - 2);
    // Checked after the angle brackets are gone, so an address written as "<>" counts as missing
    // too.
    if (target.isEmpty())
        return std::nullopt;
    return target;
}

QString StylerVocabulary::wikilinkTarget(const QString &text)
{
    QStringView t(text);
    if (t.startsWith(u"[["))
        t = t.mid(2);
    if (t.endsWith(u"]]"))
        t.chop(2);
    // The first of the two characters ends the name: "[[Plan#Goals|next]]" gives "Plan". A link
    // that starts with "#" gives an empty string.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'|' || t.at(i) == u'#') {
            t = t.left(i);
            break;
        }
    }
    return trimBlanks(t);
}

std::optional<QUrl> StylerVocabulary::linkURL(const QString &target, const QString &noteDirectory)
{
    const QUrl url(target, QUrl::StrictMode);
    // A valid URL with a scheme is decided here: a scheme outside the three is refused and not
    // tried as a file name. "docs/a.pdf" has no scheme and goes on to the file lookup.
    if (url.isValid() && !url.scheme().isEmpty()) {
        const QString scheme = url.scheme().toLower();
        if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
            return url;
        return std::nullopt;
    }
    // A link may write a blank as "%20" where the file name has a real one: "my%20plan.pdf" is
    // looked up as "my plan.pdf".
    QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.isEmpty())
        decoded = target;
    const QString path = QDir::cleanPath(noteDirectory + u'/' + decoded);
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || info.isExecutable())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

QString StylerVocabulary::dateWord(QDate date, const StyleEnvironment &env)
{
    const qint64 diff = daysFromToday(date, env);
    if (const auto word = nearDayWord(diff))
        return *word;
    // Seven days ahead still gets a weekday name, the same weekday as today. Eight days ahead gets
    // the date, and so does a day before yesterday.
    if (diff >= 2 && diff <= 7)
        return weekdayName(date, env.locale);
    return dayFormat(date, env.locale);
}

QString StylerVocabulary::shortDateWord(QDate date, const StyleEnvironment &env)
{
    const qint64 diff = daysFromToday(date, env);
    if (const auto word = nearDayWord(diff))
        return *word;
    // Cut from the long name, so an English "Wednesday" becomes "We".
    if (diff >= 2 && diff <= 7)
        return weekdayName(date, env.locale).left(2);
    // The same for every locale and without the year, unlike dateWord: 5 March gives "05.03.".
    return date.toString(QStringLiteral("dd.MM."));
}

} // namespace mirvo
