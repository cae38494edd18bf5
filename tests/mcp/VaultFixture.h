#pragma once

#include "QtPrinters.h"
#include "core/config/Config.h"
#include "core/config/QuorvelError.h"
#include "mcp/JSONValue.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <variant>

#include <gtest/gtest.h>

namespace mirvo {
inline void PrintTo(const JSONValue &v, std::ostream *os)
{
    *os << v.compact().value_or("<unwritable>").toStdString();
}
} // namespace mirvo

namespace mirvo::test {

// Vault folders below a temporary HOME and a configuration that lists them.
class VaultFixture
{
public:
    // Creates the folder and returns its absolute path.
    QString folder(const QString &relative) const
    {
        QDir().mkpath(m_home.filePath(relative));
        return m_home.filePath(relative);
    }
    QString write(const QString &relative, const QByteArray &content) const
    {
        return m_home.write(relative, content);
    }
    QString path(const QString &relative) const { return m_home.filePath(relative); }
    void link(const QString &target, const QString &relativeLink) const
    {
        ASSERT_TRUE(QFile::link(target, m_home.filePath(relativeLink)));
    }

    // A configuration with a vault list: name and path of each vault in order.
    static Config config(const QList<std::pair<QString, QString>> &vaults)
    {
        Config c;
        c.targetCalendarName = QStringLiteral("Arbeit");
        QList<VaultConfig> list;
        int n = 0;
        for (const auto &[name, path] : vaults) {
            VaultConfig v;
            v.id = QStringLiteral("A0000000-0000-0000-0000-00000000000") + QString::number(++n);
            v.name = name;
            v.path = path;
            list << v;
        }
        if (!list.isEmpty())
            c.vaultPath = list.first().path;
        c.vaults = list;
        return c;
    }

private:
    TempHome m_home;
};

inline JSONValue json(const QString &text)
{
    const auto v = JSONValue::parse(text.toUtf8());
    EXPECT_TRUE(v.has_value()) << text.toStdString();
    return v.value_or(JSONValue());
}

inline JSONValue json(const char *text)
{
    return json(QString::fromUtf8(text));
}

// The tool's answer as a value, or the text of the error it threw.
using Outcome = std::variant<JSONValue, QString>;

template<typename Tool> Outcome callTool(Tool &tool, const char *arguments = "{}")
{
    try {
        return json(tool.call(*json(arguments).asObject()));
    } catch (const QuorvelError &e) {
        return e.message();
    }
}

inline std::string show(const Outcome &outcome)
{
    if (const QString *error = std::get_if<QString>(&outcome))
        return "error: " + error->toStdString();
    return std::get<JSONValue>(outcome).prettyPrinted().toStdString();
}

} // namespace mirvo::test
