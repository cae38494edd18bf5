#pragma once

namespace mirvo {

// Hands the window's settings the tools this server would offer, without the window's code
// linking the server.
class MCPToolLister
{
public:
    MCPToolLister() = delete;

    // Installs the registry's names and one-sentence summaries as AssistantTools' lister.
    static void install();
};

} // namespace mirvo
