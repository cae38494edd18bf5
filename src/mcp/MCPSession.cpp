/*
 * Answers a parsed JSON-RPC message with at most one reply, by two routes that have to give the
 * same bytes. handle() builds the reply as a value, choosing the branch by method and wrapping the
 * outcome with result() or errorFor(). handleInChunks() writes a tools/call with an id and a known
 * tool as text around the tool's own output; the rest goes through handle() and is encoded
 * afterwards. handleCompact() joins those chunks. A change to the envelope in result() or
 * content() must be repeated in the literals of handleInChunks().
 */
#include "mcp/MCPSession.h"

#include "core/config/QuorvelError.h"
#include "mcp/JSONStreamWriter.h"
#include "mcp/JSONWriter.h"
#include "mcp/MCPLog.h"

#include <QStringEncoder>

#include <exception>
#include <utility>

#ifndef MIRVO_VERSION
#define MIRVO_VERSION "0.3.0"
#endif

namespace mirvo {

namespace {

// objectMember() hands out references to this, so it has to outlive every request; a temporary
// would leave them dangling.
const JSONValue::Object emptyObject;

// A member used only when it has the expected type.
const QString *stringMember(const JSONValue::Object &o, const char *key)
{
    const auto it = o.constFind(QString::fromLatin1(key));
    return it == o.cend() ? nullptr : it->asString();
}

// A missing member and one of the wrong type both read as an empty object, so "params": [1] is
// handled like no params at all.
const JSONValue::Object &objectMember(const JSONValue::Object &o, const char *key)
{
    const auto it = o.constFind(QString::fromLatin1(key));
    if (it == o.cend())
        return emptyObject;
    const JSONValue::Object *inner = it->asObject();
    return inner ? *inner : emptyObject;
}

// A request without an id gets no error either; handle()'s non-object case bypasses this and
// answers with a null id.
std::optional<JSONValue> errorFor(
    const std::optional<JSONValue> &id, MCPErrorCode code, const QString &message)
{
    if (!id)
        return std::nullopt;
    return MCPSession::errorResponse(*id, code, message);
}

// Runs the tool; any failure becomes the text the assistant reads, with the error flag.
template<typename Text, typename Call>
std::pair<Text, bool> guarded(Call call, Text (*fromUtf8)(const QString &))
{
    QString failure;
    try {
        // When call() throws, this pair is never formed; fromUtf8 is used for failures alone, so a
        // successful text passes through unconverted.
        return { call(), false };
    } catch (const QuorvelError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unbekannter Fehler.");
    }
    return { fromUtf8(QStringLiteral("Fehler: ") + failure), true };
}

QString asText(const QString &s)
{
    return s;
}

QByteArray asUtf8(const QString &s)
{
    // As the reply writer encodes: a lone surrogate becomes U+FFFD.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return encoder.encode(s);
}

} // namespace

// An empty log is replaced here, since calling an empty std::function throws; initializeResult()
// can then call m_log without a test.
MCPSession::MCPSession(MCPToolRegistry tools, Log log)
    : m_tools(std::move(tools))
    , m_log(log ? std::move(log) : Log(&MCPLog::write))
{ }

const QStringList &MCPSession::protocolVersions()
{
    static const QStringList versions { QStringLiteral("2025-06-18"), QStringLiteral("2025-03-26"),
        QStringLiteral("2024-11-05") };
    return versions;
}

QString MCPSession::serverVersion()
{
    return QStringLiteral(MIRVO_VERSION);
}

std::optional<JSONValue> MCPSession::handle(const JSONValue &message)
{
    const JSONValue::Object *request = message.asObject();
    if (!request)
        return errorResponse(
            JSONValue(), MCPErrorCode::invalidRequest, QStringLiteral("Nachricht ist kein JSON-Objekt."));

    // An id of null counts as absent, so {"id":null,"method":"ping"} gets no reply.
    std::optional<JSONValue> id;
    if (const auto it = request->constFind(QStringLiteral("id")); it != request->cend() && !it->isNull())
        id = *it;

    const QString *method = stringMember(*request, "method");
    if (!method)
        return errorFor(id, MCPErrorCode::invalidRequest, QStringLiteral("Feld „method“ fehlt."));
    const JSONValue::Object &params = objectMember(*request, "params");

    if (*method == u"initialize")
        return result(id, initializeResult(params));
    if (*method == u"ping")
        return result(id, JSONValue::Object {});
    if (*method == u"tools/list")
        return result(id, JSONValue::Object { { QStringLiteral("tools"), m_tools.listing() } });
    if (*method == u"tools/call")
        return callTool(id, params);
    // Tested after the named methods and regardless of the id: a notification gets neither a
    // result nor methodNotFound.
    if (method->startsWith(u"notifications/"))
        return std::nullopt;
    return errorFor(id, MCPErrorCode::methodNotFound, QStringLiteral("Unbekannte Methode: ") + *method);
}

std::optional<JSONValue> MCPSession::callTool(
    const std::optional<JSONValue> &id, const JSONValue::Object &params)
{
    const QString *name = stringMember(params, "name");
    if (!name)
        return errorFor(id, MCPErrorCode::invalidParams, QStringLiteral("Feld „name“ fehlt."));
    MCPTool *tool = m_tools.tool(*name);
    if (!tool)
        return errorFor(id, MCPErrorCode::invalidParams, QStringLiteral("Unbekanntes Werkzeug: ") + *name);

    // The tool runs even without an id: a notification-style call still does its work.
    const JSONValue::Object &arguments = objectMember(params, "arguments");
    // A tool's failure still goes out through result(), with isError true; errorResponse() is for
    // requests that never reached a tool.
    const auto [text, isError] = guarded([&] { return tool->call(arguments); }, &asText);
    return result(id, content(text, isError));
}

std::optional<QByteArray> MCPSession::handleCompact(const JSONValue &message, bool *unwritable)
{
    const auto reply = handleInChunks(message, unwritable);
    if (!reply)
        return std::nullopt;
    return reply->joined();
}

std::optional<ReplyChunks> MCPSession::handleInChunks(const JSONValue &message, bool *unwritable)
{
    // Only a tools/call with an id for a known tool takes the direct way; everything else,
    // errors included, is written from the reply value.
    const JSONValue::Object *request = message.asObject();
    const JSONValue *id = request ? message.member(u"id") : nullptr;
    const QString *method = request ? stringMember(*request, "method") : nullptr;
    const JSONValue::Object &params = request ? objectMember(*request, "params") : emptyObject;
    const QString *name = stringMember(params, "name");
    MCPTool *tool = name && method && *method == u"tools/call" ? m_tools.tool(*name) : nullptr;
    QByteArray written;
    // The id is encoded before the tool runs. If it cannot be written, handle() below runs the
    // tool instead, so the call's work is done once and not twice.
    if (tool && id && !id->isNull() && JSONWriter::write(*id, -1, written)) {
        const JSONValue::Object &arguments = objectMember(params, "arguments");
        // The literals follow the sorted key order of JSONWriter: id, jsonrpc, result; then
        // content, isError; within the item text, type. The one for the text ends at its colon, so
        // the quotes have to come from appendAnswer() or appendEscaped().
        ReplyChunks out(QByteArray("{\"id\":"));
        out.back() += written;
        out.back() += R"(,"jsonrpc":"2.0","result":{"content":[{"text":)";
        // The tool's text goes straight into the reply; a failure replaces what it had written.
        const qsizetype at = out.size();
        const auto [failure, isError] = guarded(
            [&] {
                // The empty value returned on success is unused: the answer is already in `out`,
                // and guarded() only has to report whether something was thrown.
                tool->appendAnswer(arguments, out);
                return QByteArray();
            },
            &asUtf8);
        if (isError) {
            out.truncate(at);
            JSONStreamWriter::appendEscaped(failure, out.back());
        }
        out.back() += R"(,"type":"text"}],"isError":)";
        out.back() += isError ? "true}}" : "false}}";
        return out;
    }

    const auto reply = handle(message);
    if (!reply)
        return std::nullopt;
    auto bytes = reply->compact();
    if (!bytes) {
        // Tells the caller that a reply was lost in encoding, as against none being due; both
        // return nothing.
        if (unwritable)
            *unwritable = true;
        return std::nullopt;
    }
    return ReplyChunks(std::move(*bytes));
}

JSONValue MCPSession::initializeResult(const JSONValue::Object &params) const
{
    // Asking for an unsupported version is no error: a client that sends 2023-01-01 is offered
    // 2025-06-18, the first in the list, while 2025-03-26 is taken as asked.
    QString version = protocolVersions().first();
    if (const QString *asked = stringMember(params, "protocolVersion");
        asked && protocolVersions().contains(*asked))
        version = *asked;

    if (const QString *client = stringMember(objectMember(params, "clientInfo"), "name"))
        m_log(QStringLiteral("verbunden mit ") + *client + QStringLiteral(" (Protokoll ") + version + u')');

    return JSONValue::Object {
        { QStringLiteral("capabilities"),
            JSONValue::Object { { QStringLiteral("tools"),
                JSONValue::Object { { QStringLiteral("listChanged"), false } } } } },
        { QStringLiteral("protocolVersion"), version },
        { QStringLiteral("serverInfo"),
            JSONValue::Object { { QStringLiteral("name"), "mirvo-quorvel" },
                { QStringLiteral("version"), serverVersion() } } },
    };
}

std::optional<JSONValue> MCPSession::result(const std::optional<JSONValue> &id, const JSONValue &value)
{
    if (!id)
        return std::nullopt;
    return JSONValue::Object { { QStringLiteral("id"), *id }, { QStringLiteral("jsonrpc"), "2.0" },
        { QStringLiteral("result"), value } };
}

JSONValue MCPSession::content(const QString &text, bool isError)
{
    const JSONValue::Object item { { QStringLiteral("text"), text }, { QStringLiteral("type"), "text" } };
    return JSONValue::Object { { QStringLiteral("content"), JSONValue::Array { item } },
        { QStringLiteral("isError"), isError } };
}

JSONValue MCPSession::errorResponse(const JSONValue &id, MCPErrorCode code, const QString &message)
{
    // The enum goes out as its number, so methodNotFound is sent as -32601.
    const JSONValue::Object error { { QStringLiteral("code"), int(code) },
        { QStringLiteral("message"), message } };
    return JSONValue::Object { { QStringLiteral("error"), error }, { QStringLiteral("id"), id },
        { QStringLiteral("jsonrpc"), "2.0" } };
}

} // namespace mirvo
