#pragma once

#include "mcp/MCPToolRecord.h"

namespace mirvo {

// Overview of every configured vault: path, whether it answers, notes and tasks by status.
// Unlike the other vault tools it lists unreachable vaults too, marked as such.
class VaultInfoTool : public MCPToolRecord
{
public:
    explicit VaultInfoTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

private:
    JSONValue describe(const VaultConfig &vault) const;
};

} // namespace mirvo
