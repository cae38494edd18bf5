#pragma once

#include "mcp/MCPToolRecord.h"

namespace mirvo {

// The folder tree of each chosen vault with the Markdown notes of every folder; lists folders
// only, never reads a note.
class VaultStructureTool : public MCPToolRecord
{
public:
    explicit VaultStructureTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

private:
    static JSONValue tree(const QString &folder);
};

} // namespace mirvo
