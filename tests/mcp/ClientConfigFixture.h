#pragma once

#include "core/assistant/MCPClientConfig.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace mirvo::test {

// A temporary HOME with its own XDG folders, and the path the entries are written with.
class ClientConfigFixture
{
public:
    explicit ClientConfigFixture(const QString &executable)
    {
        MCPClientConfig::setExecutableForTesting(executable);
    }
    ~ClientConfigFixture() { MCPClientConfig::setExecutableForTesting(std::nullopt); }

    const TempHome &home() const { return m_home; }
    static QString desktopFile() { return MCPClientConfig::configPath(MCPClientConfig::Client::desktop); }
    QStringList backups() const
    {
        return QDir(QFileInfo(desktopFile()).path())
            .entryList({ QStringLiteral("claude_desktop_config.json.bak-*") }, QDir::Files, QDir::Name);
    }

private:
    TempHome m_home;
};

} // namespace mirvo::test
