// Titles an assistant sends to the real server: what it asked for is what the vault then holds.
#include "McpProcess.h"
#include "core/tasks/TaskParser.h"
#include "mcp/JSONValue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One title sent through the server process, with either the task expected back or the refusal.
struct TitleRow
{
    const char *name;
    friend void PrintTo(const TitleRow &row, std::ostream *os) { *os << row.name; }
    // Spliced unescaped into the request line, so it has to be a complete JSON object without a
    // raw line break.
    QByteArray arguments;
    // What tasks_list then reports, or the tool's error.
    QString title;
    // An empty optional demands that the key is missing from the listed task, not that it is an
    // empty string.
    std::optional<QString> date;
    std::optional<QString> start;
    std::optional<QString> end;
    TaskPriority priority;
    // Given without the "Fehler: " prefix. Left empty, as in rows that omit it, the call has to
    // succeed.
    QString error {};
};

class TaskCreateProcess : public testing::TestWithParam<TitleRow>
{
};

// The parsed reply dies with this function, so the result is copied into the caller's holder and
// the returned pointer refers to that. A line that is not JSON or has no result gives nullptr.
const JSONValue *resultText(const QByteArray &line, JSONValue &holder)
{
    const auto reply = JSONValue::parse(line);
    if (!reply)
        return nullptr;
    const JSONValue *result = reply->member(u"result");
    if (!result)
        return nullptr;
    holder = *result;
    return &holder;
}

// Takes the first content entry and checks nothing on the way, so call it only on a result that
// has text content.
QString textOf(const JSONValue &result)
{
    return *result.member(u"content")->asArray()->first().member(u"text")->asString();
}

// Keeps a missing key apart from an empty string. A key that is present has to hold a string.
std::optional<QString> stringMember(const JSONValue &object, const char16_t *key)
{
    const JSONValue *value = object.member(key);
    if (!value)
        return std::nullopt;
    return *value->asString();
}

TEST_P(TaskCreateProcess, TheTaskHasTheDayTimesAndPriorityAskedFor)
{
    const TitleRow &row = GetParam();
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Vault"));
    // Creating tasks needs this switch, and it has to be in the configuration before the server
    // starts.
    f.writeConfigFor(vault, ",\"mcpTaskCreate\":true");
    // Both requests go to one server run, one per line, so the listing with id 2 is answered after
    // the creation and shows what it left in the vault.
    const McpRun run = f.run(R"({"id":1,"method":"tools/call","params":{"name":"task_create","arguments":)"
        + row.arguments + "}}\n"
        + R"({"id":2,"method":"tools/call","params":{"name":"tasks_list","arguments":{"filter":"all"}}})"
          "\n");
    const QList<QByteArray> lines = run.out.split('\n');
    // Two replies that each end in a line break split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3) << run.out.constData() << run.err.constData();
    JSONValue created;
    ASSERT_TRUE(resultText(lines[0], created)) << lines[0].constData();
    // A refused title has to leave no inbox behind. The second reply is not looked at in this
    // case.
    if (!row.error.isEmpty()) {
        EXPECT_EQ(*created.member(u"isError"), JSONValue(true));
        EXPECT_EQ(textOf(created), QStringLiteral("Fehler: ") + row.error);
        EXPECT_FALSE(QFile::exists(vault + QStringLiteral("/Assistant Inbox.md")));
        return;
    }
    ASSERT_EQ(*created.member(u"isError"), JSONValue(false)) << lines[0].constData();

    JSONValue listed;
    ASSERT_TRUE(resultText(lines[1], listed)) << lines[1].constData();
    const auto list = JSONValue::parse(textOf(listed).toUtf8());
    ASSERT_TRUE(list);
    const JSONValue::Array *tasks = list->member(u"tasks")->asArray();
    // The vault starts without tasks, so a title that broke into two tasks or into none shows up
    // here.
    ASSERT_EQ(tasks->size(), 1) << textOf(listed).toStdString();
    const JSONValue &task = tasks->first();
    EXPECT_EQ(stringMember(task, u"title"), row.title);
    EXPECT_EQ(stringMember(task, u"date"), row.date);
    EXPECT_EQ(stringMember(task, u"start"), row.start);
    EXPECT_EQ(stringMember(task, u"end"), row.end);

    // The inbox holds text only, and its line gives the priority asked for.
    const QByteArray inbox = readFile(vault + QStringLiteral("/Assistant Inbox.md"));
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // fail the comparison with 0x20.
    for (const char byte : inbox)
        EXPECT_TRUE(byte == '\n' || byte == '\t' || static_cast<unsigned char>(byte) >= 0x20)
            << "control byte " << int(byte) << " in " << inbox.toHex().constData();
    // Heading and blank line come first, so the task is at index 2, the same number the parser is
    // given as its line.
    const QString line = QString::fromUtf8(inbox).split(u'\n').at(2);
    const auto parsed = TaskParser::parse(line, QStringLiteral("Assistant Inbox.md"), 2);
    ASSERT_TRUE(parsed) << line.toStdString();
    // Priority is read from the note itself because the checks on the listing above do not cover
    // it. For "!hoch Call Anna" with "low" the parser has to see low, not the word from the title.
    EXPECT_EQ(parsed->priority, row.priority) << line.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Titles, TaskCreateProcess, testing::Values(
    TitleRow { "dateTokenInTheTitle",
        R"({"title":"Pay rent >2030-01-01 06:00-07:00","date":"2030-02-02","start":"09:00","end":"09:30"})",
        QString::fromUtf8("Pay rent \uFF1E2030-01-01 06:00-07:00"), "2030-02-02", "09:00", "09:30", TaskPriority::none },
    TitleRow { "dateTokenWithoutADateAskedFor", R"({"title":"Pay rent > 2030-01-01"})",
        QString::fromUtf8("Pay rent \uFF1E 2030-01-01"), std::nullopt, std::nullopt, std::nullopt, TaskPriority::none },
    TitleRow { "priorityWordInTheTitle", R"({"title":"!hoch Call Anna","priority":"low"})",
        QString::fromUtf8("\uFF01hoch Call Anna"), std::nullopt, std::nullopt, std::nullopt, TaskPriority::low },
    TitleRow { "bangsInTheTitle", R"({"title":"Call Anna !!! now"})",
        QString::fromUtf8("Call Anna \uFF01!! now"), std::nullopt, std::nullopt, std::nullopt, TaskPriority::none },
    TitleRow { "bangInsideAWordStays", R"({"title":"Yes! Do it","date":"2030-02-02"})",
        "Yes! Do it", "2030-02-02", std::nullopt, std::nullopt, TaskPriority::none },
    TitleRow { "controlCharacters", R"({"title":"Pay\u0000 rent\u001b[31m\u0007 now\u007f\u009b","date":"2030-02-02"})",
        "Pay rent[31m now", "2030-02-02", std::nullopt, std::nullopt, TaskPriority::none },
    TitleRow { "priorityEmojiRefused", R"({"title":"Pay rent \ud83d\udd3a","date":"2030-02-02"})",
        {}, std::nullopt, std::nullopt, std::nullopt, TaskPriority::none,
        QString::fromUtf8("Titel enthält das Prioritätszeichen „\U0001F53A“ — die Priorität bitte mit „priority“ angeben.") }),
    [](const auto &row) { return std::string(row.param.name); });
// clang-format on

} // namespace
