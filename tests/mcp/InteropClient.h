#pragma once

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace mirvo::test {

// The official MCP TypeScript SDK client of tests/mcp/interop, run by Node.
inline QString interopDir()
{
    return qEnvironmentVariable("MIRVO_TEST_SOURCE_DIR") + QStringLiteral("/tests/mcp/interop");
}

inline QString interopNode()
{
    return QStandardPaths::findExecutable(QStringLiteral("node"));
}

// Why the client cannot run here, if it cannot.
inline std::optional<QString> interopMissing()
{
    if (interopNode().isEmpty())
        return QStringLiteral("node is not installed (scripts/install-deps installs it)");
    if (!QFileInfo::exists(
            interopDir() + QStringLiteral("/node_modules/@modelcontextprotocol/sdk/package.json")))
        return QStringLiteral(
            "the SDK is not installed: npm ci --prefix tests/mcp/interop (scripts/install-deps)");
    return std::nullopt;
}

} // namespace mirvo::test
