#pragma once

#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include <QByteArray>

#include <cstdlib>
#include <map>
#include <optional>

namespace mirvo::test {

// A private HOME (so a private defaults file) plus exactly the given language variables; every
// other one of LANGUAGE, LC_ALL, LC_MESSAGES and LANG is unset. The tables are chosen anew inside
// and after.
class LanguageEnv
{
public:
    using Vars = std::map<QByteArray, QByteArray>;

    explicit LanguageEnv(const Vars &vars = {})
    {
        for (const char *name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
            const char *old = std::getenv(name);
            m_saved[name] = old ? std::optional<QByteArray>(old) : std::nullopt;
            const auto it = vars.find(name);
            if (it != vars.end())
                qputenv(name, it->second);
            else
                qunsetenv(name);
        }
        Localization::setActiveLanguage(QString());
    }
    ~LanguageEnv()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
        Localization::setActiveLanguage(QString());
    }
    LanguageEnv(const LanguageEnv &) = delete;
    LanguageEnv &operator=(const LanguageEnv &) = delete;

    const TempHome &home() const { return m_home; }

private:
    TempHome m_home;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace mirvo::test
