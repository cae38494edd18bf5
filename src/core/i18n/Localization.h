#pragma once

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

namespace mirvo {

// One argument of a formatted text: a string (for "%@") or an integer (for "%lld", "%d").
class LArg
{
public:
    LArg(const QString &s)
        : m_value(s)
    { }
    LArg(const char *s)
        : m_value(QString::fromUtf8(s))
    { }
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    LArg(T n)
        : m_value(qint64(n))
    { }
    LArg(double d)
        : m_value(d)
    { }

    const std::variant<QString, qint64, double> &value() const { return m_value; }

private:
    std::variant<QString, qint64, double> m_value;
};

// The interface language's tables. The key is the English text; German comes from the tables
// embedded at build time, English is the key itself.
class Localization
{
public:
    // Looks the key up in the active table; the key itself when there is no entry.
    static QString lookup(const QString &key);
    // Formats positional placeholders ("%@", "%lld", "%1$@", "%2$lld", "%%") with the arguments.
    static QString format(const QString &format, const std::vector<LArg> &args);

    // "de" or "en": chosen once at first use from the language override, else the system
    // languages.
    static QString activeLanguage();
    // Switches the tables for the rest of the process (tests; a relaunch does this for users).
    static void setActiveLanguage(const QString &language);
};

// The text for an English key in the interface language; with arguments the text is a format.
inline QString L(const char *key)
{
    return Localization::lookup(QString::fromUtf8(key));
}
inline QString L(const QString &key)
{
    return Localization::lookup(key);
}
template<typename... Args> QString L(const char *key, Args &&...args)
{
    return Localization::format(
        Localization::lookup(QString::fromUtf8(key)), { LArg(std::forward<Args>(args))... });
}

} // namespace mirvo
