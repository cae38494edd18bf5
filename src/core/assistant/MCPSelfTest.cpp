/*
 * Starts MCPClientConfig::executable() as a child process and judges its answers as an MCP server.
 * run() writes the requests in one go, closes the input and waits for the exit or the deadline;
 * only then is the collected output split into replies keyed by request id. tools() and calendar()
 * each pick their reply from that map, so a missing one affects just its own part of the outcome,
 * while a missing reply to initialize fails the whole test.
 */
#include "core/assistant/MCPSelfTest.h"

#include "core/assistant/MCPClientConfig.h"
#include "core/i18n/Localization.h"
#include "platform/json/Json.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QUtf8StringView>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace mirvo {

namespace {

using nlohmann::json;

// A server that was asked to end gets this long before it is killed.
constexpr int kTerminateGraceMs = 5000;

// Accepts a whole number in either notation: 3 and 3.0 both give 3, while 3.5 and the string "3"
// give nothing.
std::optional<qint64> integral(const json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Below 9.0e15 a double holds each whole number exactly and the cast fits qint64. Infinity
        // equals its own trunc(), so isfinite() has to turn it away.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return qint64(d);
    }
    return std::nullopt;
}

// The pointer leads into `object` and is valid just as long as that lives. Null for a non-object
// lets callers pass any parsed value, even a discarded one.
const json *member(const json &object, const char *name)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

QByteArray requests()
{
    // The ids tie this list to its readers: run() looks for 1, tools() for 2 and calendar() for 3.
    // The notification has no id, since JSON-RPC gives notifications no reply.
    const json lines[] = {
        { { "jsonrpc", "2.0" }, { "id", 1 }, { "method", "initialize" },
            { "params",
                { { "protocolVersion", "2025-06-18" }, { "capabilities", json::object() },
                    { "clientInfo", { { "name", "Mirvo Einstellungen" }, { "version", "1" } } } } } },
        { { "jsonrpc", "2.0" }, { "method", "notifications/initialized" } },
        { { "jsonrpc", "2.0" }, { "id", 2 }, { "method", "tools/list" } },
        { { "jsonrpc", "2.0" }, { "id", 3 }, { "method", "tools/call" },
            { "params", { { "name", "events_today" }, { "arguments", json::object() } } } },
    };
    QByteArray out;
    for (const json &line : lines)
        out += QByteArray::fromStdString(line.dump()) + '\n';
    return out;
}

// Every reply with an integral id, the later one winning; anything else on the output is ignored.
QMap<qint64, json> replies(const QByteArray &out)
{
    QMap<qint64, json> byId;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        // With exceptions off, a line that is not JSON becomes a discarded value, which member()
        // turns away like any non-object.
        json reply = json::parse(line.constBegin(), line.constEnd(), nullptr, false);
        const json *id = member(reply, "id");
        if (!id)
            continue;
        if (const std::optional<qint64> n = integral(*id))
            byId.insert(*n, std::move(reply));
    }
    return byId;
}

QList<MCPSelfTest::Tool> tools(const QMap<qint64, json> &byId)
{
    const auto reply = byId.find(2);
    if (reply == byId.end())
        return {};
    const json *list = member(*reply, "result") ? member(*member(*reply, "result"), "tools") : nullptr;
    if (!list || !list->is_array())
        return {};
    QList<MCPSelfTest::Tool> found;
    for (const json &tool : *list) {
        // A non-object entry empties the whole list, whereas an object without a string name is
        // just passed over.
        if (!tool.is_object())
            return {};
        const json *name = member(tool, "name");
        if (!name || !name->is_string())
            continue;
        const json *description = member(tool, "description");
        found.append({ platform::json::text(*name),
            MCPSelfTest::summary(
                description && description->is_string() ? platform::json::text(*description) : QString()) });
    }
    return found;
}

MCPSelfTest::Calendar calendar(const QMap<qint64, json> &byId)
{
    using Calendar = MCPSelfTest::Calendar;
    const auto reply = byId.find(3);
    if (reply == byId.end())
        return { Calendar::Kind::denied, 0,
            L("No response to events_today (timeout — is the calendar folder on a drive that does not "
              "answer?)") };
    if (const json *error = member(*reply, "error"); error && error->is_object()) {
        const json *message = member(*error, "message");
        return { Calendar::Kind::denied, 0,
            message && message->is_string() ? platform::json::text(*message) : L("Error without text") };
    }
    const json *result = member(*reply, "result");
    if (!result || !result->is_object())
        return {};
    QString t;
    if (const json *content = member(*result, "content");
        content && content->is_array() && !content->empty()) {
        bool objects = true;
        for (const json &item : *content)
            objects = objects && item.is_object();
        const json *first = objects ? member(content->front(), "text") : nullptr;
        if (first && first->is_string())
            t = platform::json::text(*first);
    }
    // Checked before the count, so the tool's own error text is passed on as it stands. The JSON
    // value true alone matches, not 1 or "true".
    if (const json *isError = member(*result, "isError"); isError && *isError == true)
        return { Calendar::Kind::denied, 0, t };
    const QByteArray bytes = t.toUtf8();
    // The tool's text is itself JSON: {"count": 3} gives ok with 3, and text that does not parse
    // ends in the message below.
    const json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (const json *count = member(parsed, "count")) {
        if (const std::optional<qint64> n = integral(*count))
            return { Calendar::Kind::ok, *n, {} };
    }
    return { Calendar::Kind::denied, 0, L("Unexpected response: %@", t.left(200)) };
}

QString lastOf(const QString &text, qsizetype count)
{
    QString tail = text.right(count);
    // The cut counts UTF-16 units and can split a surrogate pair; the leftover low half is
    // dropped, leaving one unit less.
    if (!tail.isEmpty() && tail.front().isLowSurrogate())
        tail.remove(0, 1);
    return tail;
}

} // namespace

QString MCPSelfTest::summary(const QString &description)
{
    QString line = description;
    line.replace(u'\n', u' ');
    const qsizetype stop = line.indexOf(u'.');
    return stop < 0 ? line : line.left(stop + 1);
}

MCPSelfTest::Outcome MCPSelfTest::run(double timeoutSeconds)
{
    QProcess server;
    server.setProgram(MCPClientConfig::executable());
    server.setArguments({ QStringLiteral("mcp") });
    server.start();
    if (!server.waitForStarted()) {
        return { false, {}, {}, L("Server failed to start: %@", server.errorString()) };
    }
    // A server that has already ended takes no more input: what it printed is evaluated anyway.
    server.write(requests());
    server.closeWriteChannel();

    // Both outputs are collected while waiting, so a server that fills one pipe never stalls.
    const QDeadlineTimer deadline(qint64(std::max(0.0, timeoutSeconds) * 1000));
    // Waits in slices of at most a second: a timeout of 2.5 s runs as 1000, 1000 and about 500 ms.
    // A negative timeout counts as 0, which skips the loop and stops a running server at once.
    while (server.state() != QProcess::NotRunning && !deadline.hasExpired())
        server.waitForFinished(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)));
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(kTerminateGraceMs)) {
            server.kill();
            server.waitForFinished(-1);
        }
    }
    // Read after a timeout too: replies already printed still count, so a hanging events_today
    // does not cost the tool list.
    const QByteArray out = server.readAllStandardOutput();
    const QByteArray errBytes = server.readAllStandardError();
    const QString err = QUtf8StringView(errBytes).isValidUtf8() ? QString::fromUtf8(errBytes) : QString();

    const QMap<qint64, json> byId = replies(out);
    if (!byId.contains(1)) {
        QString error = L("No response to initialize.");
        if (!err.isEmpty())
            error += u'\n' + lastOf(err, 400);
        return { false, {}, {}, error };
    }
    return { true, tools(byId), calendar(byId), std::nullopt };
}

} // namespace mirvo
