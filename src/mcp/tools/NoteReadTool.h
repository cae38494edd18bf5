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

    // The note's resolved file inside the vault, or nothing when there is none. Throws
    // QuorvelError when the path leads outside the vault or to anything but a Markdown note in a
    // visible folder.
    static std::optional<QString> resolve(const QString &path, const MCPVault &vault);
};

} // namespace mirvo
