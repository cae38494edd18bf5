/*
 * Turns an English key into text of the interface language and fills in printf-like placeholders.
 * English needs no table, because the key is already the text; a lookup settles the active
 * language first and reads the German table only for "de". Formatting is a separate pass over the
 * text it is given: each placeholder is parsed into a Spec and rendered with its argument. The
 * language is shared by the whole process behind a mutex, while the German table is built once and
 * only read afterwards.
 */
#include "core/i18n/Localization.h"

#include "core/i18n/AppLanguage.h"

#include <QLocale>
#include <QMutex>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace mirvo {

namespace i18n {
extern const char *const kGermanTables[];
extern const std::size_t kGermanTableCount;
} // namespace i18n

namespace {

using Table = std::unordered_map<QString, QString>;

const Table &germanTable()
{
    // Built by the first caller, with other threads waiting for it, and constant from then on;
    // that is why lookup can read it without a lock.
    static const Table table = [] {
        Table t;
        for (std::size_t i = 0; i < i18n::kGermanTableCount; ++i) {
            // With exceptions turned off, malformed JSON gives a discarded value that is not an
            // object. A bad table is then reported and skipped while the others still load.
            const auto json = nlohmann::json::parse(i18n::kGermanTables[i], nullptr, false);
            if (!json.is_object()) {
                std::fprintf(stderr, "German text table %zu is not a JSON object\n", i);
                continue;
            }
            for (const auto &[key, value] : json.items()) {
                // Values other than strings are passed over. emplace keeps an entry that is
                // already there, so a key found in two tables has the text of the earlier one.
                if (value.is_string())
                    t.emplace(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
            }
        }
        return t;
    }();
    return table;
}

struct LanguageState
{
    // Guards `language`, for reading as well as for writing.
    QMutex mutex;
    QString language; // empty until first use
};

LanguageState &languageState()
{
    static LanguageState state;
    return state;
}

// The first language of the preferred list that has a table; English otherwise.
QString firstSupportedLanguage()
{
    // Only the start of an entry counts, so "de_DE.UTF-8" and "de-AT" both give "de". Entries
    // without a table are passed over: "fr" followed by "en_US" gives "en".
    for (const QString &l : AppLanguage::preferredLanguages()) {
        const QString lower = l.toLower();
        if (lower.startsWith(u"de"))
            return QStringLiteral("de");
        if (lower.startsWith(u"en"))
            return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

// One placeholder: "%", an optional position ("2$"), flags, width, precision, length modifiers
// and the conversion.
struct Spec
{
    QByteArray flags;
    // -1 means not given, which keeps an explicit precision of 0, as in "%.0f", apart from none at
    // all.
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Rebuilds the placeholder with a length modifier that fits the type really passed, whatever the
// text had: flags "0", width 5 and "lld" give "%05lld". The caller must pass asprintf an argument
// of exactly that type.
QByteArray printfSpec(const Spec &spec, const char *lengthAndConversion)
{
    QByteArray out = "%" + spec.flags;
    if (spec.width >= 0)
        out += QByteArray::number(spec.width);
    if (spec.precision >= 0)
        out += '.' + QByteArray::number(spec.precision);
    return out + lengthAndConversion;
}

// The number a numeric placeholder shows; texts never get here (they stand as written).
template<typename N> N asNumber(const LArg &arg)
{
    return std::visit(
        [](const auto &v) -> N {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return N(0);
            else
                return N(v);
        },
        arg.value());
}

QString formatArg(const Spec &spec, const LArg &arg)
{
    // A text stands as it is whatever the placeholder asks for; "%@" shows numbers plainly.
    if (const QString *s = std::get_if<QString>(&arg.value()); s || spec.conversion == '@') {
        QString text = s                                  ? *s
            : std::holds_alternative<qint64>(arg.value()) ? QString::number(std::get<qint64>(arg.value()))
                                                          : QString::number(std::get<double>(arg.value()));
        // The width pads but never cuts, and counts UTF-16 units. Precision has no effect on this
        // path.
        if (spec.width > text.size())
            text
                = spec.flags.contains('-') ? text.leftJustified(spec.width) : text.rightJustified(spec.width);
        return text;
    }
    switch (spec.conversion) {
    case 'd':
    case 'i':
        return QString::asprintf(
            printfSpec(spec, "lld").constData(), static_cast<long long>(asNumber<qint64>(arg)));
    case 'u':
    case 'x':
    case 'X': {
        // The conversion letter is kept so that 'x' and 'X' differ in case. A negative number
        // appears as its 64-bit two's complement, so -1 with "%x" gives sixteen f's.
        const char conv[] = { 'l', 'l', spec.conversion, 0 };
        return QString::asprintf(
            printfSpec(spec, conv).constData(), static_cast<unsigned long long>(asNumber<qint64>(arg)));
    }
    default: {
        // Numbers follow the interface locale's decimal separator, without grouping, as printf does.
        const char conv[] = { spec.conversion, 0 };
        // Only the floating-point conversions arrive here. An integer argument is converted first,
        // so 3 with "%.1f" gives "3.0", or "3,0" where the decimal separator is a comma.
        QString text = QString::asprintf(printfSpec(spec, conv).constData(), asNumber<double>(arg));
        const QString point = QLocale().decimalPoint();
        if (point != u".")
            text.replace(u'.', point);
        return text;
    }
    }
}

bool isConversion(QChar c)
{
    // Zero has to be ruled out because strchr also finds the terminator of its string. The limit
    // of 128 lets the character be narrowed to char without loss.
    return c.unicode() > 0 && c.unicode() < 128 && std::strchr("@diuxXfFeEgG", char(c.unicode()));
}

} // namespace

QString Localization::activeLanguage()
{
    LanguageState &s = languageState();
    // Held while the language is chosen, so threads that race for the first use agree on one
    // result. The mutex is not recursive: nothing called from here may ask for the active language
    // again.
    QMutexLocker lock(&s.mutex);
    if (s.language.isEmpty())
        s.language = firstSupportedLanguage();
    return s.language;
}

void Localization::setActiveLanguage(const QString &language)
{
    LanguageState &s = languageState();
    QMutexLocker lock(&s.mutex);
    // An empty string returns to the state before first use, and the next activeLanguage() chooses
    // anew.
    s.language = language;
}

QString Localization::lookup(const QString &key)
{
    if (activeLanguage() != u"de")
        return key;
    const Table &t = germanTable();
    const auto it = t.find(key);
    return it == t.end() ? key : it->second;
}

// Copies the text and replaces each placeholder in one pass from left to right: "%2$@: %1$lld"
// with 5 and "a" gives "a: 5". A placeholder without an argument produces nothing, and surplus
// arguments are ignored.
QString Localization::format(const QString &fmt, const std::vector<LArg> &args)
{
    QString out;
    out.reserve(fmt.size() + 16);
    std::size_t nextArg = 0;
    const qsizetype n = fmt.size();
    auto digitsAt = [&](qsizetype &k) {
        int value = 0;
        // Stops once the value has reached 10000, so it cannot exceed 99999 and the int cannot
        // overflow.
        while (k < n && fmt[k] >= u'0' && fmt[k] <= u'9' && value < 10000)
            value = value * 10 + (fmt[k++].unicode() - u'0');
        return value;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fmt[i];
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        if (fmt[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Optional position: digits followed by "$".
        std::size_t index = nextArg;
        bool positional = false;
        {
            // Reads ahead on a copy of the position: in "%5d" no "$" follows the digits, so `j`
            // stays put and the 5 is read again as the width.
            qsizetype k = j;
            const int position = digitsAt(k);
            if (k > j && k < n && fmt[k] == u'$') {
                // Positions count from 1. Position 0 is mapped past the last argument and so
                // produces nothing.
                index = position > 0 ? std::size_t(position - 1) : args.size();
                positional = true;
                j = k + 1;
            }
        }
        Spec spec;
        // Runs before the width, so the zero in "%05d" becomes a flag and 5 the width.
        while (j < n && QStringView(u"-+ 0#").contains(fmt[j]))
            spec.flags += char(fmt[j++].unicode());
        if (j < n && fmt[j] >= u'0' && fmt[j] <= u'9')
            spec.width = digitsAt(j);
        if (j < n && fmt[j] == u'.') {
            ++j;
            spec.precision = digitsAt(j);
        }
        // Length modifiers are dropped, since formatArg supplies its own.
        while (j < n && QStringView(u"lhqzjt").contains(fmt[j]))
            ++j;
        if (j >= n || !isConversion(fmt[j])) {
            // Not a placeholder: the text stays as written.
            const qsizetype stop = std::min(j, n - 1);
            out += fmt.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        spec.conversion = char(fmt[j].unicode());
        if (index < args.size())
            out += formatArg(spec, args[index]);
        // Positional placeholders leave the running index alone: in "%2$@ %@" the second one takes
        // the first argument.
        if (!positional)
            ++nextArg;
        i = j;
    }
    return out;
}

} // namespace mirvo
