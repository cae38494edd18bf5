#include "app/MirvoProcess.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using mirvo::test::MirvoProcess;

namespace {

// The build's program on its own, without the window module: <dir>/bin/mirvo, with neither a
// module beside it nor a <dir>/lib/mirvo. A hard link, as the program is large; it lies in the build
// folder for that, on the program's own file system.
class ProgramAlone
{
public:
    ProgramAlone()
        : m_dir(QFileInfo(QStringLiteral(MIRVO_BINARY)).absolutePath() + QStringLiteral("/alone-XXXXXX"))
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        const QByteArray from = QFile::encodeName(QStringLiteral(MIRVO_BINARY));
        const QByteArray to = QFile::encodeName(program());
        if (::link(from.constData(), to.constData()) != 0) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(MIRVO_BINARY), program()));
        }
    }

    QString dir() const { return m_dir.path(); }
    QString program() const { return m_dir.filePath(QStringLiteral("bin/mirvo")); }

private:
    QTemporaryDir m_dir;
};

const QByteArray kInitialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{)"
                               R"("protocolVersion":"2025-06-18","capabilities":{},)"
                               R"("clientInfo":{"name":"test","version":"1"}}})"
                               "\n";

struct ConsoleCase
{
    const char *name;
    QStringList arguments;
    QByteArray input;
};

void PrintTo(const ConsoleCase &c, std::ostream *os)
{
    *os << c.name;
}

class WithoutWindowModule : public ::testing::TestWithParam<ConsoleCase>
{
};

// The console roles and the MCP server need nothing of the window: without the module they say and
// do exactly what the build's program does.
TEST_P(WithoutWindowModule, ConsoleRoleRunsAsWithIt)
{
    const ConsoleCase &c = GetParam();
    MirvoProcess mirvo;
    mirvo::test::writeFile(mirvo.home() + QStringLiteral("/Vault/Plan.md"), "- [ ] Angebot prüfen\n");
    mirvo::test::writeFile(mirvo.configFile(),
        (R"({"vaultPath": ")" + mirvo.home()
            + R"(/Vault", "targetCalendarName": "Arbeit",)"
              R"( "defaultDurationMinutes": 60, "updateFeed": "file:///dev/null"})")
            .toUtf8());
    const MirvoProcess::Result expected = mirvo.run(c.arguments, c.input);

    const ProgramAlone alone;
    mirvo.setProgram(alone.program());
    const MirvoProcess::Result r = mirvo.run(c.arguments, c.input);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.status, expected.status);
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    EXPECT_FALSE(r.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roles, WithoutWindowModule,
    ::testing::Values(ConsoleCase { "Help", { QStringLiteral("help") }, {} },
        ConsoleCase { "Config", { QStringLiteral("config") }, {} },
        ConsoleCase { "Today", { QStringLiteral("today") }, {} },
        ConsoleCase { "Mcp", { QStringLiteral("mcp") },
            kInitialize
                + R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tasks_list",)"
                  R"("arguments":{"filter":"all"}}})"
                  "\n" }),
    [](const auto &row) { return std::string(row.param.name); });

struct WindowCase
{
    const char *name;
    QStringList arguments;
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class WindowModuleMissing : public ::testing::TestWithParam<WindowCase>
{
};

// A window role whose module is not there says so and which file it looked for, instead of
// starting without a window or crashing.
TEST_P(WindowModuleMissing, WindowRoleNamesTheModule)
{
    MirvoProcess mirvo;
    const ProgramAlone alone;
    mirvo.setProgram(alone.program());
    const MirvoProcess::Result r = mirvo.run(GetParam().arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    const QString lead = QStringLiteral("❌ Das Fenstermodul von Mirvo fehlt oder lässt sich nicht laden: ")
        + QDir::cleanPath(alone.dir()) + QStringLiteral("/lib/");
    EXPECT_TRUE(r.err.startsWith(lead)) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(QStringLiteral(
        "/mirvo/mirvo-window.so: cannot open shared object file: No such file or directory\n")))
        << r.err.toStdString();
}

// A file of that name that is no module is reported with the loader's reason.
TEST_P(WindowModuleMissing, UnloadableModuleIsNamedWithTheReason)
{
    MirvoProcess mirvo;
    const ProgramAlone alone;
    const QString module = alone.dir() + QStringLiteral("/bin/mirvo-window.so");
    mirvo::test::writeFile(module, "not a module\n");
    mirvo.setProgram(alone.program());
    const MirvoProcess::Result r = mirvo.run(GetParam().arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    const QString lead
        = QStringLiteral("❌ Das Fenstermodul von Mirvo fehlt oder lässt sich nicht laden: ") + module + u':';
    EXPECT_TRUE(r.err.startsWith(lead)) << r.err.toStdString();
    EXPECT_GT(r.err.size(), lead.size() + 2) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Roles, WindowModuleMissing,
    ::testing::Values(WindowCase { "Window", { QStringLiteral("app") } },
        WindowCase { "WindowWithoutArguments", {} },
        WindowCase { "WindowWithANote", { QStringLiteral("app"), QStringLiteral("Plan.md") } },
        WindowCase { "Tray", { QStringLiteral("ui") } }),
    [](const auto &row) { return std::string(row.param.name); });

// The server as an assistant starts it, from the build with its module: while it serves, neither the
// module nor Qt's Gui, Widgets and Network libraries nor libzip are mapped into it.
TEST(WindowModule, McpServerDoesNotLoadTheWindowParts)
{
    MirvoProcess mirvo;
    QDir().mkpath(mirvo.home() + QStringLiteral("/Vault"));
    mirvo::test::writeFile(mirvo.configFile(),
        (R"({"vaultPath": ")" + mirvo.home()
            + R"(/Vault", "targetCalendarName": "Arbeit",)"
              R"( "defaultDurationMinutes": 60, "updateFeed": "file:///dev/null"})")
            .toUtf8());
    QProcess p;
    p.setProcessEnvironment(mirvo.environment());
    p.start(QStringLiteral(MIRVO_BINARY), { QStringLiteral("mcp") });
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(kInitialize);
    while (!p.canReadLine())
        ASSERT_TRUE(p.waitForReadyRead(30000));
    const QByteArray reply = p.readLine();
    EXPECT_TRUE(reply.contains(R"("result":)")) << reply.toStdString();

    const QByteArray maps = mirvo::test::readFile(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    EXPECT_TRUE(maps.contains("libQt6Core.so")) << maps.toStdString();
    for (const char *part :
        { "mirvo-window.so", "libQt6Gui.so", "libQt6Widgets.so", "libQt6Network.so", "libzip.so" })
        EXPECT_FALSE(maps.contains(part)) << part;

    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
