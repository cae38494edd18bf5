#pragma once

#include "mcp/MCPToolRecord.h"

namespace mirvo {

// One task with its surroundings: the task line and the lines around it, or a task note with the
// start of its text and its creation and completion dates.
class TaskDetailsTool : public MCPToolRecord
{
public:
    static constexpr int contextBefore = 3;
    static constexpr int contextAfter = 3;
    static constexpr int noteContextLines = 12;

    explicit TaskDetailsTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;
};

} // namespace mirvo
