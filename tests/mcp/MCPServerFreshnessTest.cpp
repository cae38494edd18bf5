#include "McpProcess.h"
#include "mcp/JSONValue.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A server that stays up between requests, as an assistant keeps it.
class RunningServer
{
public:
    explicit RunningServer(const McpFixture &fixture)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRVO_CONFIG_DIR"), QFileInfo(fixture.configFile()).path());
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(MIRVO_BINARY), { QStringLiteral("mcp") });
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~RunningServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    // The text of the tasks_list reply for every task.
    QString allTasks()
    {
        m_process.write(R"({"jsonrpc":"2.0","id":1,"method":"tools/call",)"
                        R"("params":{"name":"tasks_list","arguments":{"filter":"all"}}})"
                        "\n");
        QDeadlineTimer deadline(30000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        const auto reply = JSONValue::parse(m_process.readLine());
        const JSONValue *result = reply ? reply->member(u"result") : nullptr;
        if (!result)
            return QString();
        return *result->member(u"content")->asArray()->first().member(u"text")->asString();
    }

private:
    QProcess m_process;
};

} // namespace

class ServerBetweenCalls : public testing::TestWithParam<bool>
{
};

// The server runs no event loop between requests; the second call must still see what another
// program wrote after the first.
TEST_P(ServerBetweenCalls, SeesANoteChangedByAnotherProgram)
{
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Notizen"));
    f.home().write(QStringLiteral("Notizen/a.md"), "- [ ] Eins\n");
    if (GetParam()) { // a link: the full check on every call
        ASSERT_TRUE(QFile::link(vault + QStringLiteral("/a.md"), vault + QStringLiteral("/Verweis.txt")));
    }
    f.writeConfigFor(vault);
    RunningServer server(f);
    const QString before = server.allTasks();
    EXPECT_TRUE(before.contains(QStringLiteral("\"count\": 1"))) << before.toStdString();
    EXPECT_EQ(server.allTasks(), before);

    QProcess shell;
    shell.setWorkingDirectory(vault);
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("printf -- '- [ ] Zwei\\n' >> a.md") });
    ASSERT_TRUE(shell.waitForFinished(10000));
    const QString after = server.allTasks();
    EXPECT_TRUE(after.contains(QStringLiteral("\"count\": 2"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("\"title\": \"Zwei\""))) << after.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ServerBetweenCalls, testing::Values(false, true),
    [](const testing::TestParamInfo<bool> &row) { return std::string(row.param ? "fallback" : "watcher"); });

// A link to a note outside the vault that appears between two calls is never listed: neither the
// watcher's reuse of the last build nor the full check lets it in.
TEST_P(ServerBetweenCalls, NeverListsANoteLinkedFromOutside)
{
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Notizen"));
    f.home().write(QStringLiteral("Notizen/a.md"), "- [ ] Eins\n");
    f.home().write(QStringLiteral("geheim.md"), "- [ ] Geheim\n");
    if (GetParam()) { // a link: the full check on every call
        ASSERT_TRUE(QFile::link(vault + QStringLiteral("/a.md"), vault + QStringLiteral("/Verweis.txt")));
    }
    f.writeConfigFor(vault);
    RunningServer server(f);
    const QString before = server.allTasks();
    EXPECT_TRUE(before.contains(QStringLiteral("\"count\": 1"))) << before.toStdString();
    EXPECT_EQ(server.allTasks(), before);

    ASSERT_TRUE(
        QFile::link(f.home().filePath(QStringLiteral("geheim.md")), vault + QStringLiteral("/flucht.md")));
    EXPECT_EQ(server.allTasks(), before);
}
