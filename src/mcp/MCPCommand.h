#pragma once

#include "core/config/Config.h"
#include "mcp/MCPToolRegistry.h"

namespace mirvo {

// The "mcp" role: reads the configuration without a word on standard output, warns about vaults
// that do not answer, and serves requests on standard input and output until the input ends.
class MCPCommand
{
public:
    MCPCommand() = delete;

    // Ends the process with status 0 when the input has ended or the replies are no longer read,
    // without freeing what it holds. Throws QuorvelError when there is no usable configuration or
    // it names no vault.
    [[noreturn]] static void run();

    // The decoded configuration file; throws QuorvelError with the setup hint when it is missing
    // or does not decode. vaultPath is not tested here: each tool checks its vaults itself.
    static Config readConfig();
    // Logs every configured vault whose folder does not answer; returns how many those were.
    static int logUnreachableVaults(const Config &config);
    // The tools a configuration yields, in the order the assistant sees them.
    static MCPToolRegistry registry(const Config &config);
};

} // namespace mirvo
