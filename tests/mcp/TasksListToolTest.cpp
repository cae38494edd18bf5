#include "mcp/tools/TasksListTool.h"
#include "VaultFixture.h"
#include "core/i18n/Localization.h"
#include "mcp/MCPIndexCache.h"
#include "mcp/MCPSession.h"
#include "mcp/MCPStdio.h"
#include "mcp/MCPVault.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <vector>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Two vaults on the fixed day 2026-07-13: the first with task lines of every kind, a note that
// switches tasks off and an archived note; the second with an earlier date and a task note.
class TasksFixture : public VaultFixture
{
public:
    TasksFixture()
    {
        Localization::setActiveLanguage(QStringLiteral("en"));
        write(QStringLiteral("A/Heute.md"),
            "# Heute\n"
            "- [ ] Später >2026-07-20\n"
            "- [ ] Mit Zeit >2026-07-13 15:30-16:00 !hoch\n"
            "- [ ] Ohne Zeit >2026-07-13\n"
            "- [x] Erledigt >2026-07-10\n"
            "- [/] Alt >2026-07-01\n"
            "- [-] Abgesagt\n"
            "- [ ] Offen ohne Datum\n");
        write(QStringLiteral("A/Stumm.md"), "---\naufgaben: nein\n---\n- [ ] Still >2026-07-13\n");
        write(QStringLiteral("A/Archiv/Alt.md"), "- [ ] Archiviert\n");
        write(QStringLiteral("B/b.md"), "- [ ] Früh >2026-01-01\n");
        write(QStringLiteral("B/Steuer.md"), "---\ntyp: aufgabe\nstatus: offen\n---\n");
    }

    TasksListTool tool() const
    {
        return TasksListTool(config({ { QStringLiteral("A"), path(QStringLiteral("A")) },
                                 { QStringLiteral("B"), path(QStringLiteral("B")) } }),
            [] { return QDate(2026, 7, 13); });
    }
};

// "filter today count: title, title, …" or the error text.
QString summary(const Outcome &outcome)
{
    if (const QString *error = std::get_if<QString>(&outcome))
        return *error;
    const JSONValue &reply = std::get<JSONValue>(outcome);
    QStringList titles;
    for (const JSONValue &task : *reply.member(u"tasks")->asArray())
        titles << *task.member(u"title")->asString();
    return *reply.member(u"filter")->asString() + u' ' + *reply.member(u"today")->asString() + u' '
        + QString::number(*reply.member(u"count")->asInt()) + QStringLiteral(": ")
        + titles.join(QStringLiteral(", "));
}

} // namespace

struct ListRow
{
    const char *name;
    friend void PrintTo(const ListRow &row, std::ostream *os) { *os << row.name; }
    const char *arguments;
    const char *summary;
};

class TasksList : public testing::TestWithParam<ListRow>
{
};

TEST_P(TasksList, FiltersAndSortsPerVault)
{
    TasksFixture f;
    TasksListTool tool = f.tool();
    EXPECT_EQ(summary(callTool(tool, GetParam().arguments)), QString::fromUtf8(GetParam().summary));
}

INSTANTIATE_TEST_SUITE_P(Rows, TasksList,
    testing::Values(
        ListRow { "noArguments", "{}",
            "open 2026-07-13 7: Alt, Ohne Zeit, Mit Zeit, Später, Offen ohne Datum, Früh, Steuer" },
        ListRow { "filterOfAnotherType", R"({"filter":3})",
            "open 2026-07-13 7: Alt, Ohne Zeit, Mit Zeit, Später, Offen ohne Datum, Früh, Steuer" },
        ListRow { "filterNull", R"({"filter":null})",
            "open 2026-07-13 7: Alt, Ohne Zeit, Mit Zeit, Später, Offen ohne Datum, Früh, Steuer" },
        ListRow { "today", R"({"filter":"today"})", "today 2026-07-13 2: Ohne Zeit, Mit Zeit" },
        ListRow { "overdue", R"({"filter":"overdue"})", "overdue 2026-07-13 2: Alt, Früh" },
        ListRow { "inbox", R"({"filter":"inbox"})", "inbox 2026-07-13 2: Offen ohne Datum, Steuer" },
        ListRow { "all", R"({"filter":"all"})",
            "all 2026-07-13 9: Alt, Erledigt, Ohne Zeit, Mit Zeit, Später, Abgesagt, Offen ohne Datum, Früh, "
            "Steuer" },
        ListRow { "oneVault", R"({"filter":"all","vault":"b"})", "all 2026-07-13 2: Früh, Steuer" },
        ListRow { "capitalisedFilter", R"({"filter":"Today"})",
            "Unbekannter Filter „Today“. Erlaubt: today, overdue, inbox, open, all" },
        ListRow { "unknownVault", R"({"vault":"C"})", "Vault „C“ gibt es nicht. Vorhanden: A, B" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TasksListTool, ShowsEachTaskAsATaskObject)
{
    TasksFixture f;
    TasksListTool tool = f.tool();
    const Outcome outcome = callTool(tool, R"({"filter":"today","vault":"A"})");
    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    EXPECT_EQ(*std::get<JSONValue>(outcome).member(u"tasks")->asArray(),
        *json(
            R"([{"date":"2026-07-13","isNote":false,"line":4,"note":"Heute.md","priority":"None",)"
            R"("scheduledInCalendar":false,"status":"open","title":"Ohne Zeit","vault":"A"},)"
            R"({"date":"2026-07-13","end":"16:00","isNote":false,"line":3,"note":"Heute.md","priority":"High",)"
            R"("scheduledInCalendar":false,"start":"15:30","status":"open","title":"Mit Zeit","vault":"A"}])")
             .asArray());
}

TEST(TasksListTool, AnUnknownFilterFailsBeforeTheVaultsAreAsked)
{
    VaultFixture f;
    TasksListTool tool(VaultFixture::config({ { QStringLiteral("Weg"), f.path(QStringLiteral("Weg")) } }));
    EXPECT_EQ(callTool(tool, R"({"filter":"heute"})"),
        Outcome(QStringLiteral("Unbekannter Filter „heute“. Erlaubt: today, overdue, inbox, open, all")));
    EXPECT_EQ(callTool(tool), Outcome(QStringLiteral("Kein Vault auf diesem Gerät vorhanden.")));
}

TEST(TasksListTool, SchemaListsTheFilters)
{
    TasksListTool tool(Config {});
    EXPECT_EQ(*tool.inputSchema().member(u"properties")->member(u"filter"),
        json(
            R"({"description":"Welche Aufgaben (Standard „open“).","enum":["today","overdue","inbox","open","all"],)"
            R"("type":"string"})"));
}

// The same list asked for again is answered from the last reply only while that reply was made
// from the very builds the vaults answer from now: a build made for another tool in between, a
// changed note, another filter or another day all give a fresh reply.
TEST(TasksListTool, RepeatsTheLastReplyOnlyForTheSameBuildsFilterAndDay)
{
    TasksFixture f;
    QDate today(2026, 7, 13);
    TasksListTool tool(VaultFixture::config({ { QStringLiteral("A"), f.path(QStringLiteral("A")) } }),
        [&today] { return today; });
    const char *all = R"({"filter":"all"})";

    const QString first = summary(callTool(tool, all));
    EXPECT_EQ(summary(callTool(tool, all)), first);
    EXPECT_NE(summary(callTool(tool, R"({"filter":"today"})")), first);
    EXPECT_EQ(summary(callTool(tool, all)), first);

    // Another program adds a task; another tool's call builds the index anew before ours asks.
    f.write(QStringLiteral("A/Neu.md"), "- [ ] Neu >2026-07-13\n");
    MCPIndexCache::shared().index(f.path(QStringLiteral("A")));
    EXPECT_TRUE(summary(callTool(tool, all)).contains(QStringLiteral("Neu")))
        << summary(callTool(tool, all)).toStdString();

    today = QDate(2026, 7, 14);
    EXPECT_TRUE(summary(callTool(tool, all)).startsWith(QStringLiteral("all 2026-07-14 ")));
}

namespace {

// `count` tasks in the vault folder `name`, over notes of five (so that a long list spans many
// notes), on few days (many tasks share a day and a start, which the sort must keep in the
// index's order), some undated, with titles that need escaping.
QString writeLongList(const VaultFixture &f, const QString &name, qsizetype count)
{
    const char *const titles[] = { "Milch kaufen", "„Zitat\" mit \\ Strich", "Grüße 😀 ß", "a/b </x>\t\x01" };
    QByteArray note;
    for (qsizetype i = 0; i < count; ++i) {
        note += "- [" + QByteArray(i % 5 == 0 ? "x" : " ") + "] " + titles[i % 4] + ' '
            + QByteArray::number(i);
        if (i % 9 != 0)
            note += " >2026-07-" + QByteArray::number(10 + i % 6);
        if (i % 4 == 1)
            note += " 9:" + QByteArray::number(10 + i % 3);
        note += '\n';
        if (i % 5 == 4 || i + 1 == count) {
            f.write(name + QStringLiteral("/Notiz %1.md").arg(i / 5), note);
            note.clear();
        }
    }
    return f.folder(name);
}

// The reply as the reply value gives it: each vault's tasks in a plain stable sort of its index.
QByteArray describedList(const QList<MCPVault> &vaults)
{
    JSONValue::Array described;
    for (const MCPVault &vault : vaults) {
        const VaultIndex index = MCPIndexCache::shared().index(vault.root);
        const QList<VaultTask> all = index.tasks();
        std::vector<const VaultTask *> tasks;
        for (const VaultTask &task : all)
            tasks.push_back(&task);
        const auto key = [](const VaultTask *t) {
            return std::pair(t->date.value_or(QStringLiteral("9999")), t->start.value_or(QString()));
        };
        std::stable_sort(tasks.begin(), tasks.end(),
            [&](const VaultTask *a, const VaultTask *b) { return key(a) < key(b); });
        for (const VaultTask *task : tasks)
            described.append(describe(*task, vault));
    }
    return JSONValue(JSONValue::Object { { QStringLiteral("count"), described.size() },
                         { QStringLiteral("filter"), "all" }, { QStringLiteral("tasks"), described },
                         { QStringLiteral("today"), "2026-07-13" } })
        .prettyPrinted()
        .toUtf8();
}

// The lists of `count` tasks in two vaults, three quarters in "V" and the rest in "W".
QList<MCPVault> writeTwoLongLists(const VaultFixture &f, qsizetype count)
{
    return { { QStringLiteral("V"), writeLongList(f, QStringLiteral("V"), count - count / 4) },
        { QStringLiteral("W"), writeLongList(f, QStringLiteral("W"), count / 4) } };
}

std::shared_ptr<TasksListTool> listTool(const QList<MCPVault> &vaults)
{
    return std::make_shared<TasksListTool>(
        VaultFixture::config({ { vaults[0].name, vaults[0].root }, { vaults[1].name, vaults[1].root } }),
        [] { return QDate(2026, 7, 13); });
}

// A server with only the list tool over the vaults.
MCPSession listSession(const QList<MCPVault> &vaults)
{
    MCPToolRegistry tools;
    tools.add(listTool(vaults));
    return MCPSession(std::move(tools), [](const QString &) {});
}

// Request 3 for the whole list, and the reply line to it.
const QByteArray kListAllRequest
    = R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"tasks_list","arguments":{"filter":"all"}}})";
QByteArray describedLine(const QList<MCPVault> &vaults)
{
    return *MCPSession::result(
               JSONValue(3), MCPSession::content(QString::fromUtf8(describedList(vaults)), false))
                ->compact()
        + '\n';
}

// What the server's loop writes for `input` read from a file.
QByteArray servedThroughFiles(MCPSession &session, const QByteArray &input)
{
    QTemporaryFile in;
    QTemporaryFile out;
    if (!in.open() || !out.open())
        return "temporary files could not be opened";
    in.write(input);
    in.flush();
    in.seek(0);
    // The loop leaves a broken pipe to the write instead of the signal; the test puts it back.
    const auto onBrokenPipe = std::signal(SIGPIPE, SIG_DFL);
    MCPStdio::run(session, {}, in.handle(), out.handle());
    std::signal(SIGPIPE, onBrokenPipe);
    out.seek(0);
    return out.readAll();
}

} // namespace

class LongTasksList : public testing::TestWithParam<qsizetype>
{
};

// Long lists are sorted and written by several threads: around the length where that starts, at
// lengths the pieces do not divide, and with pieces that span two vaults, the text is byte for
// byte the reply value's.
TEST_P(LongTasksList, IsTheReplyValueByteForByte)
{
    VaultFixture f;
    const QList<MCPVault> vaults = writeTwoLongLists(f, GetParam());
    EXPECT_EQ(listTool(vaults)->callUtf8(*json(R"({"filter":"all"})").asObject()), describedList(vaults));
}

// The reply line carries the list in the blocks several threads wrote it in, straight from the
// tool and again from what it kept: joined, and as the server writes them out, they are the line
// the reply value gives.
TEST_P(LongTasksList, ReplyLineIsTheReplyValueByteForByte)
{
    VaultFixture f;
    const QList<MCPVault> vaults = writeTwoLongLists(f, GetParam());
    MCPSession session = listSession(vaults);
    const QByteArray &request = kListAllRequest;
    const QByteArray expected = describedLine(vaults);

    for (const char *time : { "first", "again" })
        EXPECT_EQ(MCPStdio::replyLine(session, request).value_or(QByteArray()), expected) << time;

    // Written out by the server's loop, for the request read from a file.
    EXPECT_EQ(servedThroughFiles(session, request + '\n' + request + '\n'), expected + expected);
}

// A fresh server writes the first answer as it is made, straight to its output; the same question
// again is answered whole and kept, and then from what it kept. All three are the line the reply
// value gives, and the request after them is answered after the last byte of the third.
TEST_P(LongTasksList, ServedFirstAsAStreamThenWholeThenKept)
{
    VaultFixture f;
    const QList<MCPVault> vaults = writeTwoLongLists(f, GetParam());
    MCPSession session = listSession(vaults);
    const QByteArray request = kListAllRequest + '\n';
    const QByteArray ping = R"({"jsonrpc":"2.0","id":4,"method":"ping"})"
                            "\n";
    const QByteArray expected = describedLine(vaults);

    EXPECT_EQ(servedThroughFiles(session, request + request + request + ping),
        expected + expected + expected
            + R"({"id":4,"jsonrpc":"2.0","result":{})"
              "}\n");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTasksList, testing::Values(0, 1, 1999, 2000, 2001, 2003, 4099));

namespace {

// Every filter over a long list of two vaults, with notes that switch their tasks off, and in some
// rows with a due date written in other digits or as free text (a task note's "faellig"), which
// sort as texts: the reply is the plain filter and stable sort over each vault's index.
struct FilterRow
{
    const char *name;
    friend void PrintTo(const FilterRow &row, std::ostream *os) { *os << row.name; }
    const char *filter;
    bool oddDates;
};

bool admittedBy(const VaultTask &task, const QString &filter)
{
    const QString today = QStringLiteral("2026-07-13");
    if (filter == u"all")
        return true;
    if (!task.isOpen())
        return false;
    if (filter == u"today")
        return task.date == today;
    if (filter == u"overdue")
        return task.date && *task.date < today;
    if (filter == u"inbox")
        return !task.date;
    return true;
}

QByteArray filteredList(const QList<MCPVault> &vaults, const QString &filter)
{
    JSONValue::Array described;
    for (const MCPVault &vault : vaults) {
        const VaultIndex index = MCPIndexCache::shared().index(vault.root);
        QSet<QString> silenced;
        for (const NoteEntryPtr &entry : index.entries) {
            if (!entry->note.tasksEnabled)
                silenced.insert(entry->note.url);
        }
        QList<VaultTask> tasks;
        for (const VaultTask &task : index.tasks()) {
            if (!silenced.contains(task.file) && admittedBy(task, filter))
                tasks.append(task);
        }
        std::stable_sort(tasks.begin(), tasks.end(), [](const VaultTask &a, const VaultTask &b) {
            const QString da = a.date.value_or(QStringLiteral("9999"));
            const QString db = b.date.value_or(QStringLiteral("9999"));
            if (const int byDate = da.compare(db); byDate != 0)
                return byDate < 0;
            return a.start.value_or(QString()) < b.start.value_or(QString());
        });
        for (const VaultTask &task : tasks)
            described.append(describe(task, vault));
    }
    return JSONValue(JSONValue::Object { { QStringLiteral("count"), described.size() },
                         { QStringLiteral("filter"), filter }, { QStringLiteral("tasks"), described },
                         { QStringLiteral("today"), "2026-07-13" } })
        .prettyPrinted()
        .toUtf8();
}

} // namespace

class TasksListFilters : public testing::TestWithParam<FilterRow>
{
};

TEST_P(TasksListFilters, AreThePlainFilterAndStableSortOfTheIndex)
{
    VaultFixture f;
    const QList<MCPVault> vaults { { QStringLiteral("V"), writeLongList(f, QStringLiteral("V"), 3001) },
        { QStringLiteral("W"), writeLongList(f, QStringLiteral("W"), 1001) } };
    f.write(QStringLiteral("V/Stumm.md"), "---\naufgaben: nein\n---\n- [ ] Still >2026-07-13\n- [ ] Ohne\n");
    // "10:00" sorts before "1:00" and "9:00", as texts do.
    f.write(QStringLiteral("V/Zeiten.md"),
        "- [ ] Neun >2026-07-13 9:00-9:30\n- [ ] Eins >2026-07-13 1:00-2:00\n- [ ] Zehn >2026-07-13 "
        "10:00-11:00\n");
    if (GetParam().oddDates) {
        // Arabic-Indic digits read as digits too.
        f.write(QStringLiteral("V/Ziffern.md"),
            "- [ ] Anders >\u0662\u0660\u0662\u0666-\u0660\u0667-\u0661\u0663 9:00-10:00\n- [ ] Heute "
            ">2026-07-13\n");
        for (const char *due : { "bald", "2026-07-13T10:00", "2026-07-13", "" })
            f.write(QStringLiteral("W/Aufgabe %1.md").arg(QString::fromUtf8(due).size()),
                "---\ntyp: aufgabe\nstatus: offen\nfaellig: " + QByteArray(due)
                    + "\nvon: \"9:00 Uhr\"\n---\n");
    }
    TasksListTool tool(
        VaultFixture::config({ { vaults[0].name, vaults[0].root }, { vaults[1].name, vaults[1].root } }),
        [] { return QDate(2026, 7, 13); });
    const QString filter = QString::fromUtf8(GetParam().filter);
    EXPECT_EQ(
        tool.callUtf8(*json(QStringLiteral("{\"filter\":\"") + filter + QStringLiteral("\"}")).asObject()),
        filteredList(vaults, filter));
}

INSTANTIATE_TEST_SUITE_P(Rows, TasksListFilters,
    testing::Values(FilterRow { "all", "all", false }, FilterRow { "open", "open", false },
        FilterRow { "today", "today", false }, FilterRow { "overdue", "overdue", false },
        FilterRow { "inbox", "inbox", false }, FilterRow { "allOddDates", "all", true },
        FilterRow { "openOddDates", "open", true }, FilterRow { "todayOddDates", "today", true },
        FilterRow { "overdueOddDates", "overdue", true }),
    [](const auto &row) { return std::string(row.param.name); });
