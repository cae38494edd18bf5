// A stand-in for `llama-server`: the same arguments, "/health" and "/v1/chat/completions" on
// 127.0.0.1, the key from LLAMA_API_KEY. Every request goes as one JSON line into the file named by
// LLAMA_STANDIN_LOG, after a first line about the start itself. Modes, by environment variable:
//   LLAMA_STANDIN_READY_MS=n      "/health" answers 503 for the first n ms
//   LLAMA_STANDIN_EXIT=n          exits at once with status n
//   LLAMA_STANDIN_EXIT_AFTER=n    exits with status 7 after answering n chat requests
//   LLAMA_STANDIN_STATUS=n        chat requests answer with this status; 0: hang up without one
//   LLAMA_STANDIN_REPLY=empty-choices | no-usage
//   LLAMA_STANDIN_TEXT=text       the reply's content (else "Answer to: " and the last message)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

// Plays the server's side of a conversation closely enough for a client to be tried against it.
// The arguments and environment are gathered once into a Settings value, which the log, the
// replies and the connection handler then read without changing it. After the start line is
// logged, the process either exits, fails to listen or enters the event loop. There each
// connection collects its bytes until one request is whole, logs it, answers it and closes. The
// readiness clock and the count of answered chats are shared by all connections.
struct Settings
{
    QStringList arguments;
    QString model;
    QString host;
    quint16 port = 0;
    QByteArray key;
    QString log;
    int readyMs = 0;
    int exitAfter = 0;
    int status = 200;
    QByteArray reply;
    QString text;
};

// The fallback serves both an unset variable and one that is not a whole number, so "abc" counts
// as unset.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The file is opened and closed for each line, so a line is on disk for a reader as soon as this
// returns. Appending lets several starts share one log, told apart by their pid.
void appendLog(const Settings &settings, const QJsonObject &line)
{
    QFile file(settings.log);
    if (!settings.log.isEmpty() && file.open(QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QByteArray response(int status, const QByteArray &body)
{
    // The length is counted in bytes of the encoded body, not in characters, so umlauts do not cut
    // the answer short. The reason phrase is the same word for each status.
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: application/json\r\n"
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray chatAnswer(const Settings &settings, const QByteArray &request)
{
    const QJsonArray messages = QJsonDocument::fromJson(request).object().value("messages").toArray();
    // The echo is wrapped in white space: "Hi" comes back as two spaces, "Answer to: Hi" and two
    // line breaks, so a client must trim it itself. A text from the environment is sent as it
    // stands.
    const QString text = settings.text.isEmpty()
        ? QStringLiteral("  Answer to: ") + messages.last().toObject().value("content").toString() + "\n\n"
        : settings.text;
    QJsonObject answer;
    // The empty case keeps the "choices" key with an empty array, and the usage is still added to
    // it.
    answer.insert("choices",
        settings.reply == "empty-choices"
            ? QJsonArray {}
            : QJsonArray { QJsonObject {
                { "message", QJsonObject { { "role", "assistant" }, { "content", text } } } } });
    // The counts are fixed and do not follow the message's length.
    if (settings.reply != "no-usage")
        answer.insert("usage", QJsonObject { { "completion_tokens", 42 }, { "prompt_tokens", 7 } });
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    settings.arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < settings.arguments.size(); ++i) {
        const QString &a = settings.arguments[i];
        // value() gives an empty string when the flag is the last argument, where indexing would
        // run past the end.
        const QString value = settings.arguments.value(i + 1);
        if (a == "-m")
            settings.model = value;
        else if (a == "--host")
            settings.host = value;
        else if (a == "--port")
            settings.port = quint16(value.toUInt());
    }
    settings.key = qgetenv("LLAMA_API_KEY");
    settings.log = qEnvironmentVariable("LLAMA_STANDIN_LOG");
    settings.readyMs = envInt("LLAMA_STANDIN_READY_MS", 0);
    settings.exitAfter = envInt("LLAMA_STANDIN_EXIT_AFTER", 0);
    settings.status = envInt("LLAMA_STANDIN_STATUS", 200);
    settings.reply = qgetenv("LLAMA_STANDIN_REPLY");
    settings.text = qEnvironmentVariable("LLAMA_STANDIN_TEXT");

    std::fprintf(stderr, "stand-in llama-server: loading %s\n", qPrintable(settings.model));
    // Logged before the early exit and before listening, so a start that fails leaves its line
    // too. Of the key, this line notes only whether there is one.
    appendLog(settings,
        { { "event", "start" }, { "pid", QCoreApplication::applicationPid() },
            { "arguments", QJsonArray::fromStringList(settings.arguments) },
            { "keyInEnvironment", !settings.key.isEmpty() } });
    // Tested for being set, not for its number, so that 0 can be asked for as an exit status. An
    // unreadable number gives 1.
    if (qEnvironmentVariableIsSet("LLAMA_STANDIN_EXIT"))
        return envInt("LLAMA_STANDIN_EXIT", 1);

    QTcpServer server;
    // A missing --host leaves the name empty and ends here as well, just as a port already in use
    // does.
    if (settings.host != "127.0.0.1" || !server.listen(QHostAddress(settings.host), settings.port)) {
        std::fprintf(stderr, "stand-in llama-server: cannot listen on %s:%u\n", qPrintable(settings.host),
            unsigned(settings.port));
        return 1;
    }
    // Readiness counts from listening, not from the process start: with 500 ms, "/health" answers
    // 503 at 499 and 200 at 500.
    QElapsedTimer clock;
    clock.start();
    int answered = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                // A request can arrive in several pieces, each with its own signal. What came so
                // far is kept on the socket itself, so connections do not mix.
                QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
                socket->setProperty("buffer", buffer);
                const qsizetype end = buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Splitting at the line feed leaves a carriage return on each line, which
                // trimmed() removes below.
                const QList<QByteArray> lines = buffer.left(end).split('\n');
                QJsonObject headers;
                // Stays 0 without a Content-Length, so a plain GET is complete at its blank line.
                qsizetype length = 0;
                for (const QByteArray &line : lines.mid(1)) {
                    const qsizetype colon = line.indexOf(':');
                    // Header names are case-insensitive in HTTP; in lower case the two lookups
                    // below find them however the client writes them.
                    const QByteArray name = line.left(colon).trimmed().toLower();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
                    if (name == "content-length")
                        length = value.toLongLong();
                }
                // The 4 is the blank line's own length: with the headers ending at 100 and a body
                // of 20 bytes, 124 must have arrived.
                if (buffer.size() < end + 4 + length)
                    return;
                const QByteArray body = buffer.mid(end + 4, length);
                const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
                // value() yields an empty string for a malformed request line, which then falls
                // through to the 404.
                const QByteArray method = requestLine.value(0);
                const QByteArray path = requestLine.value(1);
                // Logged before the answer is chosen, so refused and aborted requests are on
                // record too.
                appendLog(settings,
                    { { "event", "request" }, { "pid", QCoreApplication::applicationPid() },
                        { "method", QString::fromLatin1(method) }, { "path", QString::fromLatin1(path) },
                        { "headers", headers }, { "body", QString::fromUtf8(body) } });
                bool exitNow = false;
                if (method == "GET" && path == "/health") {
                    socket->write(clock.elapsed() < settings.readyMs
                            ? response(503, R"({"status":"loading"})")
                            : response(200, R"({"status":"ok"})"));
                } else if (method == "POST" && path == "/v1/chat/completions") {
                    // The key is checked before the failure modes, so a wrong key gets 401
                    // whatever status is set. Without a key in the environment every chat request
                    // is refused.
                    if (settings.key.isEmpty()
                        || headers.value("authorization").toString().toLatin1() != "Bearer " + settings.key)
                        socket->write(response(401, R"({"error":"Invalid API Key"})"));
                    else if (settings.status == 0)
                        return socket->abort();
                    else if (settings.status != 200)
                        socket->write(response(settings.status, R"({"error":"stand-in failure"})"));
                    else
                        socket->write(response(200, chatAnswer(settings, body)));
                    // Refused and failed chats count as answered; a hang-up has returned before
                    // this. With a limit of 2 the second chat ends the process, and with 0 the
                    // count is never touched.
                    exitNow = settings.exitAfter > 0 && ++answered >= settings.exitAfter;
                } else {
                    socket->write(response(404, "{}"));
                }
                // The answer goes out whole before the stand-in ends.
                if (exitNow)
                    QObject::connect(
                        socket, &QTcpSocket::disconnected, &server, [] { QCoreApplication::exit(7); });
                // Closes once the queued bytes are written. The exit handler is connected before
                // this call so that it cannot miss the signal.
                socket->disconnectFromHost();
            });
            // The server owns its sockets until it is destroyed, so each is freed once its
            // connection has ended.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return app.exec();
}
