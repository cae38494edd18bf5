/*
 * Keeps tools in the order they were added and finds them by a linear search over their names.
 */
#include "mcp/MCPToolRegistry.h"

namespace mirvo {

bool MCPToolRegistry::add(std::shared_ptr<MCPTool> tool)
{
    // The null check must come first, since the name is read from the tool itself. Refusing a
    // taken name keeps tool() unambiguous.
    if (!tool || this->tool(tool->name()))
        return false;
    m_tools.append(std::move(tool));
    return true;
}

JSONValue MCPToolRegistry::listing() const
{
    JSONValue::Array list;
    for (const auto &t : m_tools) {
        JSONValue::Object entry;
        entry.insert(QStringLiteral("name"), t->name());
        entry.insert(QStringLiteral("description"), t->description());
        entry.insert(QStringLiteral("inputSchema"), t->inputSchema());
        list.append(entry);
    }
    return list;
}

MCPTool *MCPToolRegistry::tool(QStringView name) const
{
    for (const auto &t : m_tools) {
        if (t->name() == name)
            return t.get();
    }
    return nullptr;
}

} // namespace mirvo
