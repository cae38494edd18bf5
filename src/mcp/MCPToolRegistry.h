#pragma once

#include "mcp/JSONValue.h"
#include "mcp/MCPTool.h"

#include <QList>
#include <QStringView>

#include <memory>

namespace mirvo {

// The ordered set of tools, built once at start. Tools are shared, so copies of the registry
// stay cheap and see the same tools.
class MCPToolRegistry
{
public:
    // Appends a tool; a tool whose name is already taken is refused (false).
    bool add(std::shared_ptr<MCPTool> tool);

    // One object per tool in registry order, each with exactly description, inputSchema, name.
    JSONValue listing() const;
    // The first tool with exactly this name (case-sensitive), or null.
    MCPTool *tool(QStringView name) const;
    const QList<std::shared_ptr<MCPTool>> &tools() const { return m_tools; }

private:
    QList<std::shared_ptr<MCPTool>> m_tools;
};

} // namespace mirvo
