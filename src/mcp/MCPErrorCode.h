#pragma once

namespace mirvo {

// The JSON-RPC error codes the server answers with. Tool failures are never among them: they
// are tool results with isError set.
enum class MCPErrorCode {
    parseError = -32700, // a line that is not UTF-8 or not JSON
    invalidRequest = -32600, // not an object, or no string "method"
    methodNotFound = -32601,
    invalidParams = -32602, // tools/call without a string "name", or an unknown tool
};

} // namespace mirvo
