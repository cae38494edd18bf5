// Link targets, the inline marker toggle, date words and the labels of task chips.
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StylerPatterns.h"

#include "core/i18n/Localization.h"
#include "core/text/Text.h"

#include <unicode/udatpg.h>

#include <QHash>
#include <QMutex>

#include <memory>

namespace mirvo {

namespace {

// Lets unique_ptr hand the generator back to ICU on each way out of the function.
struct PatternGeneratorCloser
{
    void operator()(UDateTimePatternGenerator *g) const { udatpg_close(g); }
};

// The locale's numeric day format ("dd.MM.yyyy", "MM/dd/yyyy", …) from ICU's pattern for the
// skeleton "ddMMyyyy", translated into a QDate format. Qt has no skeleton API.
QString localizedDayPattern(const QLocale &locale)
{
    // The lock is held until the function returns, which guards the shared cache and keeps two
    // threads from working out the same locale twice.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString name = locale.name();
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    // Stays in place when ICU cannot open the locale, or when its pattern is empty or does not fit
    // the buffer. It is then cached like any other result, so the failing lookup is not repeated.
    QString result = QStringLiteral("dd.MM.yyyy");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorCloser> gen(
        udatpg_open(name.toUtf8().constData(), &status));
    if (U_SUCCESS(status) && gen) {
        const std::u16string skeleton = u"ddMMyyyy";
        UChar buffer[64];
        const int32_t len = udatpg_getBestPattern(
            gen.get(), skeleton.data(), int32_t(skeleton.size()), buffer, 64, &status);
        if (U_SUCCESS(status) && len > 0 && len < 64) {
            QString icu = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), len);
            // ICU's "y" is the full year; Qt spells it "yyyy".
            QString qt;
            // A whole run of "y" becomes one "yyyy", so "dd.MM.y" turns into "dd.MM.yyyy" and an
            // existing "yyyy" stays as it is. Other characters are copied unchanged.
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

QString prioritySymbol(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::none:
        return {};
    case TaskPriority::lowest:
        return QStringLiteral("\u25BF");
    case TaskPriority::low:
        return QStringLiteral("\u25BD");
    case TaskPriority::medium:
        return QStringLiteral("\u25C6");
    case TaskPriority::high:
        return QStringLiteral("\u25B2");
    case TaskPriority::highest:
        return QStringLiteral("\u26A0");
    }
    return {};
}

} // namespace

// Text that does not start with "[" counts as a bare target and comes back untouched. Otherwise
// the pattern's second group is trimmed and loses its angle brackets: "<my note.md>" gives "my
// note.md", while "<>" leaves nothing and yields none.
std::optional<QString> MarkdownStyler::linkTarget(const QString &text)
{
    if (!text.startsWith(u'['))
        return text;
    const QRegularExpressionMatch m = StylerPatterns::get().mdLink.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString target = trimBlanks(m.capturedView(2));
    if (target.size() >= 2 && target.startsWith(u'<') && target.endsWith(u'>'))
        target = target.mid(1, target.size() - 2);
    if (target.isEmpty())
        return std::nullopt;
    return target;
}

// Cuts at whichever of "|" and "#" comes first, so "[[Note#Part|Alias]]" gives "Note". Either pair
// of brackets may be absent, and "[[#Part]]" gives an empty string.
QString MarkdownStyler::wikilinkTarget(const QString &text)
{
    QStringView t(text);
    if (t.startsWith(u"[["))
        t = t.mid(2);
    if (t.endsWith(u"]]"))
        t.chop(2);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'|' || t.at(i) == u'#') {
            t = t.left(i);
            break;
        }
    }
    return trimBlanks(t);
}

// The result holds the range to replace, its new text and the selection afterwards, counted in the
// edited text. The marker must not be empty, since its first character is read to recognise longer
// marker runs.
MarkdownStyler::MarkerEdit MarkdownStyler::markerToggle(
    const QString &text, TextRange selection, const QString &marker, const QString &placeholder)
{
    const qsizetype len = text.size();
    const qsizetype k = marker.size();
    const QChar c = marker.at(0);
    const auto charIs = [&](qsizetype i) { return i >= 0 && i < len && text.at(i) == c; };
    const qsizetype p = selection.location;

    if (selection.length == 0) {
        // At position 0 the search must be skipped, because lastIndexOf takes -1 as the last
        // character of the text. When no break is found, the + 1 turns -1 into 0.
        const qsizetype lineStart = p <= 0 ? 0 : text.lastIndexOf(u'\n', p - 1) + 1;
        const qsizetype nl = text.indexOf(u'\n', p);
        const qsizetype lineEnd = nl < 0 ? len : nl;
        // Markers are paired from the line's start, so a caret between two marked words is not
        // mistaken for one inside a pair: in "**a** b **c**" the "b" lies outside both.
        for (qsizetype pos = lineStart;;) {
            const qsizetype open = text.indexOf(marker, pos);
            if (open < 0 || open + k > lineEnd)
                break;
            const qsizetype close = text.indexOf(marker, open + k);
            if (close < 0 || close + k > lineEnd)
                break;
            // With marker "**" and the caret at 4 in "a **b** c", open is 2 and close is 5. The
            // five characters from 2 become "b" and the caret moves to 2.
            if (open + k <= p && p <= close) {
                // A further marker character outside the pair means a longer run, as in "***b***"
                // with marker "**". The pair is then left alone and a new one is inserted at the
                // caret.
                if (charIs(open - 1) || charIs(close + k))
                    break;
                return { { open, close + k - open }, text.mid(open + k, close - open - k), { p - k, 0 } };
            }
            pos = close + k;
        }
        // The placeholder ends up selected, so typing replaces it.
        return { { p, 0 }, marker + placeholder + marker, { p + k, placeholder.size() } };
    }

    const qsizetype n = selection.length;
    const qsizetype e = p + n;
    const QString selected = text.mid(p, n);
    // Markers just outside the selection: with "word" selected in "**word**", p is 2 and n is 4,
    // so eight characters from 0 are replaced and the selection becomes 0 to 4.
    if (p >= k && QStringView(text).mid(p - k, k) == marker && e + k <= len
        && QStringView(text).mid(e, k) == marker && !(p > k && charIs(p - k - 1)) && !charIs(e + k))
        return { { p - k, n + 2 * k }, selected, { p - k, n } };
    // Here the markers are part of the selection. The length test keeps one marker from serving as
    // both the opening and the closing one, as a lone "*" would.
    if (n >= 2 * k && selected.startsWith(marker) && selected.endsWith(marker) && !charIs(p - 1)
        && !charIs(e))
        return { selection, selected.mid(k, n - 2 * k), { p, n - 2 * k } };
    // The same words stay selected inside the new markers, which is the state the outside check
    // above looks for when toggling back.
    return { selection, marker + selected + marker, { p + k, n } };
}

namespace {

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

qint64 daysFromToday(QDate date, const StyleEnvironment &env)
{
    return env.today.isValid() && date.isValid() ? env.today.daysTo(date) : 0;
}

} // namespace

QString MarkdownStyler::dateWord(QDate date, const StyleEnvironment &env)
{
    const qint64 diff = daysFromToday(date, env);
    if (const auto word = nearDayWord(diff))
        return *word;
    // Only coming days get a weekday name: three days after a Monday reads Thursday, and seven
    // days after reads Monday again. Days before yesterday fall through to the full date.
    if (diff >= 2 && diff <= 7)
        return weekdayName(date, env.locale);
    return dayFormat(date, env.locale);
}

QString MarkdownStyler::shortDateWord(QDate date, const StyleEnvironment &env)
{
    const qint64 diff = daysFromToday(date, env);
    if (const auto word = nearDayWord(diff))
        return *word;
    if (diff >= 2 && diff <= 7)
        return weekdayName(date, env.locale).left(2);
    return date.toString(QStringLiteral("dd.MM."));
}

// The order matters: taskChipText takes the first variant that fits, so fuller labels come before
// those that drop the end time, the date or the time.
QList<MarkdownStyler::ChipText> MarkdownStyler::chipVariants(
    const TaskMeta &meta, const StyleEnvironment &env)
{
    const QString symbol = prioritySymbol(meta.priority);
    std::optional<QString> longDate;
    std::optional<QString> shortDate;
    if (meta.date) {
        longDate = dateWord(*meta.date, env);
        shortDate = shortDateWord(*meta.date, env);
    }
    std::optional<QString> longTime;
    std::optional<QString> shortTime;
    if (meta.start) {
        const QString clock = QStringLiteral("H:mm");
        shortTime = meta.start->toString(clock);
        // An end time shows only together with a start, as in "9:00–10:30".
        longTime = meta.end ? *shortTime + u'\u2013' + meta.end->toString(clock) : *shortTime;
    }
    const auto variant = [&](std::initializer_list<std::optional<QString>> parts) {
        QStringList present;
        for (const auto &part : parts) {
            if (part)
                present.append(*part);
        }
        const QString joined = present.join(QStringLiteral(", "));
        if (symbol.isEmpty())
            return ChipText { joined, 0 };
        // The number is the symbol's length at the front of the text, 0 without a priority. With
        // neither date nor time the symbol stands alone, without a trailing space.
        return ChipText { joined.isEmpty() ? symbol : symbol + u' ' + joined, int(symbol.size()) };
    };
    return { variant({ longDate, longTime }), variant({ shortDate, longTime }),
        variant({ shortDate, shortTime }), variant({ longTime }), variant({ shortDate }),
        variant({ shortTime }) };
}

std::optional<MarkdownStyler::ChipText> MarkdownStyler::taskChipText(
    const TaskMeta &meta, int fitting, const StyleEnvironment &env)
{
    // With high priority, tomorrow, 9:00 to 10:30 and English words, the first two variants take
    // 22 characters. If 20 fit, the third is chosen, "▲ Tomorrow, 9:00" with 16. Empty variants
    // are skipped, so a task with nothing to show gets no chip.
    for (const ChipText &v : chipVariants(meta, env)) {
        if (!v.text.isEmpty() && v.text.size() <= fitting)
            return v;
    }
    return std::nullopt;
}

} // namespace mirvo
