#pragma once

#include "mcp/MCPToolRecord.h"

namespace mirvo {

class VaultBoundary;

// The folder tree of each chosen vault with the Markdown notes of every folder; lists folders
// only, never reads a note.
class VaultStructureTool : public MCPToolRecord
{
public:
    explicit VaultStructureTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

private:
    // A note whose link leads out of the vault is left out; so are broken links that would.
    static JSONValue tree(const QString &folder, const VaultBoundary &boundary);
};

} // namespace mirvo
