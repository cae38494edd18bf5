#pragma once

#include "mcp/MCPToolRecord.h"

namespace mirvo {

// Finds the lines of the Markdown notes that contain a term, ignoring case. Reads every note on
// every call; nothing is indexed or cached.
class VaultSearchTool : public MCPToolRecord
{
public:
    static constexpr int defaultLimit = 20;
    static constexpr int maxLimit = 200;
    static constexpr int maxHitCharacters = 300;

    explicit VaultSearchTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

    // The limit argument: integers as they are, other numbers cut toward zero, anything else the
    // default; then kept within 1 … maxLimit.
    static int limit(const JSONValue *argument);
    // The line without surrounding blanks, cut after maxHitCharacters user-perceived characters.
    static QString hitText(QStringView line);
};

} // namespace mirvo
