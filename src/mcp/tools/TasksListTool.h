#pragma once

#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPToolRecord.h"

#include <QDate>

#include <functional>
#include <optional>
#include <vector>

namespace mirvo {

// The tasks of the vaults as the app counts them, filtered to today's, overdue, undated open, all
// open or all tasks, sorted by date and start within each vault.
class TasksListTool : public MCPToolRecord
{
public:
    // `today` gives the day the filters compare with; the clock's date unless a test fixes it.
    explicit TasksListTool(const Config &config, std::function<QDate()> today = &QDate::currentDate);
    QString call(const JSONValue::Object &arguments) override;
    QByteArray callUtf8(const JSONValue::Object &arguments) override;
    void appendAnswer(const JSONValue::Object &arguments, ReplyChunks &out) override;

    // The filter names in the order the schema and the error message list them.
    static const QStringList &filters();

private:
    // The last reply with what it was made from. Assistants ask for the same list again and again
    // while nothing changes; the same builds, filter, day and vaults give the same bytes.
    struct LastReply
    {
        QString filter;
        QString today;
        QStringList vaults; // name and root of each, in order
        std::vector<quint64> builds;
        // Each empty until asked for in that form.
        std::vector<QByteArray> text;
        std::vector<QByteArray> answer; // the text as a JSON string
        // The answer was asked for once and written as it went out, not kept.
        bool answerStreamed = false;
    };

    // The list in the writer's `form`, quoted in the string content form, appended to `out`: the
    // opening, the tasks in one block or more, and the end. The first answer for the same builds,
    // filter, day and vaults is a stream that writes the tasks as they go out; asked for again, it
    // is written whole and kept.
    void write(const JSONValue::Object &arguments, JSONStreamWriter::Form form, ReplyChunks &out);

    std::function<QDate()> m_today;
    std::optional<LastReply> m_last;
};

} // namespace mirvo
