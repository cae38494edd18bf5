/*
 * Registers a callback that, on each call, gets a registry for the passed configuration and
 * reduces its tools to name and summary in registry order.
 */
#include "mcp/MCPToolLister.h"

#include "core/assistant/AssistantTools.h"
#include "mcp/MCPCommand.h"

namespace mirvo {

void MCPToolLister::install()
{
    AssistantTools::setLister([](const Config &config) {
        const MCPToolRegistry registry = MCPCommand::registry(config);
        QList<MCPSelfTest::Tool> tools;
        for (const auto &tool : registry.tools())
            tools.append({ tool->name(), MCPSelfTest::summary(tool->description()) });
        return tools;
    });
}

} // namespace mirvo
