#pragma once

#include "core/assistant/MCPSelfTest.h"
#include "core/config/Config.h"

#include <functional>

namespace mirvo {

// The tools our MCP server would offer for a configuration, for views that list them before a
// self-test has asked the server. The server's code lives in a library the views do not link:
// the program installs the lister at start.
class AssistantTools
{
public:
    AssistantTools() = delete;

    using Lister = std::function<QList<MCPSelfTest::Tool>(const Config &)>;

    static void setLister(Lister lister);
    // Empty when no lister was installed.
    static QList<MCPSelfTest::Tool> list(const Config &config);
};

} // namespace mirvo
