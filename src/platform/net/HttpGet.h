#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace mirvo::platform {

// One HTTP GET on the calling thread's event loop. Its answers are pictures (covers, thumbnails) or
// smaller, and none is read past kMaxAnswerBytes: a longer one fails with a message saying so.
class HttpGet
{
public:
    HttpGet() = delete;

    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Result
    {
        std::optional<QByteArray> body; // no value on any failure, HTTP error statuses included
        QString error;
    };
    using Done = std::function<void(const Result &)>;

    // Starts the request and returns at once. `done` is called on this thread when the request
    // ends, unless `context` is gone by then; with no context the result is not wanted. A redirect
    // to a less safe scheme is not followed.
    static void start(const QUrl &url, const Headers &headers, int timeoutMs, QObject *context, Done done);

    // What sends the requests. Only the roles that fetch (the window and the tray) install one, Qt
    // Network's (NetworkGet): the console roles and the MCP server then start without loading it.
    // Without one, every request fails. Returns the one installed before.
    using Transport
        = void (*)(const QUrl &url, const Headers &headers, int timeoutMs, QObject *context, Done done);
    static Transport setTransport(Transport transport);

    // Whether a download from the address is allowed: https anywhere, plain http only to this
    // machine.
    static bool isSafeDownload(const QUrl &url);
};

} // namespace mirvo::platform
