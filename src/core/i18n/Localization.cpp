#include "core/i18n/Localization.h"

#include "core/i18n/AppLanguage.h"

#include <QLocale>
#include <QMutex>

#include <nlohmann/json.hpp>

#include <cstdio>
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
    static const Table table = [] {
        Table t;
        for (std::size_t i = 0; i < i18n::kGermanTableCount; ++i) {
            const auto json = nlohmann::json::parse(i18n::kGermanTables[i], nullptr, false);
            if (!json.is_object()) {
                std::fprintf(stderr, "German text table %zu is not a JSON object\n", i);
                continue;
            }
            for (const auto &[key, value] : json.items()) {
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
    for (const QString &l : AppLanguage::preferredLanguages()) {
        const QString lower = l.toLower();
        if (lower.startsWith(u"de"))
            return QStringLiteral("de");
        if (lower.startsWith(u"en"))
            return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

QString formatInteger(qint64 n)
{
    return QString::number(n);
}

QString formatDouble(double d)
{
    return QLocale().toString(d, 'f', 1);
}

QString argText(const LArg &arg)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, qint64>)
                return formatInteger(v);
            else
                return formatDouble(v);
        },
        arg.value());
}

} // namespace

QString Localization::activeLanguage()
{
    LanguageState &s = languageState();
    QMutexLocker lock(&s.mutex);
    if (s.language.isEmpty())
        s.language = firstSupportedLanguage();
    return s.language;
}

void Localization::setActiveLanguage(const QString &language)
{
    LanguageState &s = languageState();
    QMutexLocker lock(&s.mutex);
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

QString Localization::format(const QString &fmt, const std::vector<LArg> &args)
{
    QString out;
    out.reserve(fmt.size() + 16);
    std::size_t nextArg = 0;
    const qsizetype n = fmt.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fmt[i];
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (fmt[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // Optional position: digits followed by "$".
        std::size_t index = nextArg;
        bool positional = false;
        qsizetype k = j;
        while (k < n && fmt[k].isDigit())
            ++k;
        if (k > j && k < n && fmt[k] == u'$') {
            index = fmt.mid(j, k - j).toULongLong() - 1;
            positional = true;
            j = k + 1;
        }
        // Length modifiers, then the conversion.
        while (j < n && (fmt[j] == u'l' || fmt[j] == u'h' || fmt[j] == u'q' || fmt[j] == u'z'))
            ++j;
        if (j >= n) {
            out += fmt.mid(i);
            break;
        }
        const QChar conv = fmt[j];
        if (conv != u'@' && conv != u'd' && conv != u'i' && conv != u'u' && conv != u'f') {
            out += fmt.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (index < args.size())
            out += argText(args[index]);
        if (!positional)
            ++nextArg;
        i = j;
    }
    return out;
}

} // namespace mirvo
