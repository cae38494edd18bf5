#pragma once

#include "mcp/MCPToolRecord.h"
#include "mcp/MCPVault.h"

#include <optional>

namespace mirvo {

// The whole Markdown text of one note, given by its path below the vault folder.
class NoteReadTool : public MCPToolRecord
{
public:
    explicit NoteReadTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

    // The note's resolved file inside the vault, or nothing when there is none (a folder or a
    // file without any extension is none either). Throws QuorvelError when the path leads outside
    // the vault, into a hidden or tool folder, or to a file of another kind.
    static std::optional<QString> resolve(const QString &path, const MCPVault &vault);
};

} // namespace mirvo
