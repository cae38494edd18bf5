#pragma once

#include "mcp/MCPToolRecord.h"

#include <optional>

namespace mirvo {

// The one tool that writes: adds a task line to the note "Assistant Inbox.md" of a vault. It can
// neither change nor remove anything, and it refuses whenever the user has switched it off.
class TaskCreateTool : public MCPToolRecord
{
public:
    static constexpr int maxTitleCharacters = 300;

    explicit TaskCreateTool(const Config &config);
    QString call(const JSONValue::Object &arguments) override;

    // Throws QuorvelError unless the date is a real calendar date written yyyy-MM-dd, the times
    // are HH:mm, a start comes only with a date, an end only with a start and after it.
    static void pruefe(const std::optional<QString> &datum, const std::optional<QString> &start,
        const std::optional<QString> &ende);
    // The title as one line without control characters that cannot open or close a comment nor
    // carry a date or priority token (TaskLine::literalTitle), trimmed and cut to
    // maxTitleCharacters user-perceived characters.
    static QString cleanTitle(const QString &title);
};

} // namespace mirvo
