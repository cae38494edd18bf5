// Speed of the MCP server on the generated 10,000-note vault, through one client for both servers:
// tasks_list (filter all) as the first call of a fresh process and warm, and a line search, side by
// side with the reference filesystem MCP server, which has no content search: an assistant lists
// the notes with its search_files and reads them one by one with read_text_file.
//
//   mcp_server        the Google Benchmark runs. Vaults are shared with vault_index
//                     ($MIRVO_BENCH_VAULTS, default /tmp/mirvo-bench-vaults); the server is
//                     $MIRVO_BINARY (default ../mirvo beside this program), the reference server
//                     comes from tests/mcp/interop/node_modules (scripts/install-deps).
#include "VaultGenerator.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "mcp/JSONValue.h"
#include "mcp/MCPSession.h"
#include "mcp/MCPStdio.h"
#include "mcp/tools/TasksListTool.h"
#include "mcp/tools/VaultSearchTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringTokenizer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;
// About 1% of the generated vault's lines hold it.
const char *const kFrequentWord = "person-1";
// In no line: every note is read.
const char *const kAbsentWord = "Zebrastreifen";
constexpr int kHits = 200;

QString vaultRoot()
{
    QString dir = qEnvironmentVariable("MIRVO_BENCH_VAULTS");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/mirvo-bench-vaults");
    const QString root = dir + QStringLiteral("/vault-%1").arg(kNotes);
    if (!QFileInfo::exists(root + QStringLiteral("/.generated"))) {
        bench::generateVault(root, kNotes);
        QFile marker(root + QStringLiteral("/.generated"));
        if (marker.open(QIODevice::WriteOnly))
            marker.write("1\n");
    }
    return root;
}

QString sourceDir()
{
    const QString dir = qEnvironmentVariable("MIRVO_SOURCE_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../..") : dir;
}

QString mirvoBinary()
{
    const QString binary = qEnvironmentVariable("MIRVO_BINARY");
    return binary.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../mirvo") : binary;
}

// One server process spoken to the way an assistant client does: a JSON-RPC request per line and
// the reply line read back, after the initialize handshake.
class Server
{
public:
    Server(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000))
            throw std::runtime_error("server did not start: " + program.toStdString());
        request("initialize",
            JSONValue::Object { { "protocolVersion", "2025-06-18" }, { "capabilities", JSONValue::Object {} },
                { "clientInfo", JSONValue::Object { { "name", "mirvo-bench" }, { "version", "1" } } } });
        send(JSONValue::Object { { "jsonrpc", "2.0" }, { "method", "notifications/initialized" } });
    }
    ~Server()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // The text of a tool's reply; throws when the tool reports an error.
    QString call(const char *tool, const JSONValue::Object &arguments)
    {
        return textOf(
            tool, request("tools/call", JSONValue::Object { { "name", tool }, { "arguments", arguments } }));
    }

    // The reply line of a tools/call to this program's server, unread: the time until the whole
    // reply has arrived, without the client's own decoding of it. Its compact replies begin with
    // the id.
    QByteArray callLine(const char *tool, const JSONValue::Object &arguments)
    {
        const qint64 id = ++m_id;
        send(JSONValue::Object { { "jsonrpc", "2.0" }, { "id", id }, { "method", "tools/call" },
            { "params", JSONValue::Object { { "name", tool }, { "arguments", arguments } } } });
        const QByteArray start = "{\"id\":" + QByteArray::number(id) + ',';
        for (;;) {
            const QByteArray line = readLine(tool);
            if (line.startsWith(start))
                return line;
        }
    }

    // The text of a reply line; throws when the reply is no successful tool result.
    static QString textOf(const char *tool, const QByteArray &line)
    {
        const auto reply = JSONValue::parse(line);
        if (!reply)
            throw std::runtime_error(std::string(tool) + " sent no JSON");
        return textOf(tool, *reply);
    }

private:
    static QString textOf(const char *tool, const JSONValue &reply)
    {
        const JSONValue *result = reply.member(u"result");
        const JSONValue *isError = result ? result->member(u"isError") : nullptr;
        if (!result || (isError && *isError == JSONValue(true)))
            throw std::runtime_error(
                std::string(tool) + " failed: " + reply.compact().value_or("").left(300).toStdString());
        return *result->member(u"content")->asArray()->first().member(u"text")->asString();
    }

    // Reads on until a line is complete, looking for its end only in what arrived since the last
    // look: a reply of megabytes comes in many pieces.
    QByteArray readLine(const char *what)
    {
        for (;;) {
            if (const qsizetype end = m_received.indexOf('\n', m_scanned); end >= 0) {
                QByteArray line = m_received.left(end + 1);
                m_received.remove(0, end + 1);
                m_scanned = 0;
                return line;
            }
            m_scanned = m_received.size();
            if (!m_process.bytesAvailable() && !m_process.waitForReadyRead(120000))
                throw std::runtime_error("no reply to " + std::string(what));
            m_received += m_process.readAll();
        }
    }

    void send(const JSONValue &message)
    {
        m_process.write(*message.compact() + '\n');
        m_process.waitForBytesWritten(-1);
    }

    JSONValue request(const char *method, const JSONValue::Object &params)
    {
        const qint64 id = ++m_id;
        send(JSONValue::Object {
            { "jsonrpc", "2.0" }, { "id", id }, { "method", method }, { "params", params } });
        for (;;) {
            const auto message = JSONValue::parse(readLine(method));
            if (message && message->member(u"id") && *message->member(u"id") == JSONValue(id))
                return *message;
        }
    }

    QProcess m_process;
    qint64 m_id = 0;
    QByteArray m_received; // read from the server, not yet taken as a line
    qsizetype m_scanned = 0; // bytes of m_received known to hold no line end
};

// `mirvo mcp` over a configuration that names the generated vault.
class OurServer
{
public:
    OurServer()
    {
        const QString root = vaultRoot();
        QFile config(m_config.filePath(QStringLiteral("config.json")));
        if (config.open(QIODevice::WriteOnly))
            config.write(*JSONValue(JSONValue::Object { { "vaultPath", root },
                                        { "targetCalendarName", "Bench" }, { "defaultDurationMinutes", 60 } })
                              .compact());
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRVO_CONFIG_DIR"), m_config.path());
        m_server = std::make_unique<Server>(mirvoBinary(), QStringList { QStringLiteral("mcp") }, env);
    }
    Server &operator*() { return *m_server; }
    Server *operator->() { return m_server.get(); }

private:
    QTemporaryDir m_config;
    std::unique_ptr<Server> m_server;
};

std::unique_ptr<Server> referenceServer()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString script = sourceDir()
        + QStringLiteral(
            "/tests/mcp/interop/node_modules/@modelcontextprotocol/server-filesystem/dist/index.js");
    if (node.isEmpty() || !QFileInfo::exists(script))
        return nullptr;
    return std::make_unique<Server>(
        node, QStringList { script, vaultRoot() }, QProcessEnvironment::systemEnvironment());
}

void BM_FullIndexBuild(benchmark::State &state)
{
    const Vault vault(vaultRoot());
    for (auto _ : state) {
        state.PauseTiming();
        VaultFileCache::clearForTesting();
        state.ResumeTiming();
        benchmark::DoNotOptimize(vault.buildIndex().taskCount());
    }
}

Config benchConfig()
{
    Config config;
    config.vaultPath = vaultRoot();
    config.targetCalendarName = QStringLiteral("Bench");
    return config;
}

// The tool's own work in this process, without the trip through the pipes: the warm index, the
// filter, the sort and the reply text in UTF-8, as the server takes it.
void BM_TasksListToolInProcess(benchmark::State &state, const char *filter)
{
    TasksListTool tool(benchConfig());
    const JSONValue::Object arguments { { "filter", filter } };
    tool.callUtf8(arguments);
    for (auto _ : state)
        benchmark::DoNotOptimize(tool.callUtf8(arguments).size());
}

// The server's whole work for one request line without the pipes: the tool and the reply line
// it writes.
void BM_TasksListReplyInProcess(benchmark::State &state, const char *filter)
{
    MCPToolRegistry tools;
    tools.add(std::make_shared<TasksListTool>(benchConfig()));
    MCPSession session(std::move(tools), [](const QString &) {});
    const QByteArray line = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tasks_list",)"
                            R"("arguments":{"filter":")"
        + QByteArray(filter) + "\"}}}";
    MCPStdio::replyLine(session, line);
    for (auto _ : state)
        benchmark::DoNotOptimize(MCPStdio::replyLine(session, line)->size());
}

// The tool's text as the first call of a fresh process writes it once the index is built: a new
// tool each time, so no earlier reply is repeated, over the index the cache already holds. The
// tool and its text are freed outside the timing, as a server keeps them.
void BM_TasksListToolCold(benchmark::State &state)
{
    const JSONValue::Object arguments { { "filter", "all" } };
    TasksListTool(benchConfig()).callUtf8(arguments);
    for (auto _ : state) {
        auto tool = std::make_unique<TasksListTool>(benchConfig());
        QByteArray text = tool->callUtf8(arguments);
        state.PauseTiming();
        benchmark::DoNotOptimize(text.size());
        text.clear();
        tool.reset();
        state.ResumeTiming();
    }
}

// The whole reply line of that first call: a new session with a new tool each time.
void BM_TasksListReplyCold(benchmark::State &state)
{
    const QByteArray line = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tasks_list",)"
                            R"("arguments":{"filter":"all"}}})";
    TasksListTool(benchConfig()).callUtf8({ { "filter", "all" } });
    for (auto _ : state) {
        state.PauseTiming();
        MCPToolRegistry tools;
        tools.add(std::make_shared<TasksListTool>(benchConfig()));
        auto session = std::make_unique<MCPSession>(std::move(tools), [](const QString &) {});
        state.ResumeTiming();
        std::optional<QByteArray> reply = MCPStdio::replyLine(*session, line);
        state.PauseTiming();
        benchmark::DoNotOptimize(reply->size());
        reply.reset();
        session.reset();
        state.ResumeTiming();
    }
}

// The first tasks_list of a server process: the index is built from nothing. Timed until the
// whole reply line has arrived; the client's decoding of it is not the server's time.
void BM_TasksListFirstCall(benchmark::State &state)
{
    for (auto _ : state) {
        OurServer server;
        QElapsedTimer timer;
        timer.start();
        const QByteArray line = server->callLine("tasks_list", { { "filter", "all" } });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(Server::textOf("tasks_list", line).size());
    }
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The first tasks_list of a server as a whole process (start, handshake, the call, until the whole
// reply line has arrived) beside the vault core's full build as a whole fresh process
// (`vault_index --build-once`, beside this program: start, build, exit), the way that build's own
// figure is taken. The two take turns, so that both see the same load; the counters are the
// medians and their ratio, the time is the first call's.
void BM_FirstCallBesideFreshBuild(benchmark::State &state)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vault_index");
    const QString root = vaultRoot();
    std::vector<double> builds;
    std::vector<double> calls;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess build;
        build.start(program, { QStringLiteral("--build-once"), root });
        if (!build.waitForFinished(60000) || build.exitCode() != 0) {
            state.SkipWithError("vault_index --build-once failed");
            return;
        }
        builds.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        auto server = std::make_unique<OurServer>();
        const QByteArray line = (*server)->callLine("tasks_list", { { "filter", "all" } });
        calls.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(calls.back() / 1e3);
        benchmark::DoNotOptimize(Server::textOf("tasks_list", line).size());
    }
    state.counters["build_ms"] = medianOf(builds);
    state.counters["first_call_ms"] = medianOf(calls);
    state.counters["ratio"] = medianOf(calls) / medianOf(builds);
}

void BM_TasksListWarm(benchmark::State &state, const char *filter)
{
    OurServer server;
    server->call("tasks_list", { { "filter", filter } });
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray line = server->callLine("tasks_list", { { "filter", filter } });
        state.PauseTiming();
        bytes = Server::textOf("tasks_list", line).size();
        state.ResumeTiming();
    }
    state.counters["reply_bytes"] = double(bytes);
}

void BM_SearchOurs(benchmark::State &state, const char *word)
{
    OurServer server;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            server->call("vault_search", { { "query", word }, { "limit", kHits } }).size());
}

// The reference server's way to the same hits: the Markdown files from search_files, then each
// note through read_text_file, its lines searched by the client, until the limit is reached.
void BM_SearchReference(benchmark::State &state, const char *word)
{
    const auto server = referenceServer();
    if (!server) {
        state.SkipWithError("node or the reference server is missing: scripts/install-deps");
        return;
    }
    const QString root = vaultRoot();
    const QString query = QString::fromUtf8(word);
    int files = 0;
    for (auto _ : state) {
        const QString listing = server->call("search_files",
            { { "path", root }, { "pattern", "**/*.md" },
                { "excludePatterns", JSONValue::Array { ".obsidian/**" } } });
        int hits = 0;
        files = 0;
        for (const QStringView path : QStringTokenizer(listing, u'\n')) {
            ++files;
            const QString text = server->call("read_text_file", { { "path", path.toString() } });
            for (const QStringView line : QStringTokenizer(text, u'\n')) {
                if (line.contains(query, Qt::CaseInsensitive) && ++hits == kHits)
                    break;
            }
            if (hits == kHits)
                break;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["notes_read"] = double(files);
}

BENCHMARK(BM_FullIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TasksListFirstCall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FirstCallBesideFreshBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(BM_TasksListWarm, all, "all")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TasksListWarm, today, "today")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TasksListToolInProcess, all, "all")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TasksListToolInProcess, today, "today")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TasksListReplyInProcess, all, "all")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksListToolCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksListReplyCold)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchOurs, frequent, kFrequentWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchReference, frequent, kFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SearchOurs, absent, kAbsentWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchReference, absent, kAbsentWord)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
