/*
 * Checks two rules of HttpGet: which addresses isSafeDownload() accepts, one table row per URL,
 * and how a request ends when no transport is installed. The second test swaps the shared
 * transport out, starts two requests and runs the event loop itself to receive the outcome.
 */
#include "platform/net/HttpGet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <ostream>

using mirvo::platform::HttpGet;

struct DownloadRow
{
    const char *name;
    // GoogleTest finds this by the argument's type and prints the row's name instead of its raw
    // bytes.
    friend void PrintTo(const DownloadRow &row, std::ostream *os) { *os << row.name; }
    const char *url;
    bool safe;
};

class SafeDownload : public testing::TestWithParam<DownloadRow>
{
};

// https anywhere; plain http only to this machine, by name or by a loopback address of either
// family.
TEST_P(SafeDownload, OnlyHttpsOrThisMachine)
{
    EXPECT_EQ(HttpGet::isSafeDownload(QUrl(QString::fromUtf8(GetParam().url))), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(Rows, SafeDownload,
    testing::Values(DownloadRow { "https", "https://images.example/p.jpg", true },
        DownloadRow { "httpElsewhere", "http://images.example/p.jpg", false },
        DownloadRow { "localhost", "http://LocalHost:8080/p.jpg", true },
        DownloadRow { "loopback", "http://127.0.0.1:9/p.jpg", true },
        DownloadRow { "loopbackRange", "http://127.8.9.10/p.jpg", true },
        DownloadRow { "shortLoopback", "http://127.1/p.jpg", true },
        DownloadRow { "nextRange", "http://128.0.0.1/p.jpg", false },
        DownloadRow { "private", "http://10.0.0.1/p.jpg", false },
        DownloadRow { "loopbackV6", "http://[::1]:8080/p.jpg", true },
        DownloadRow { "mappedLoopback", "http://[::ffff:127.0.0.1]/p.jpg", true },
        DownloadRow { "mappedElsewhere", "http://[::ffff:10.0.0.1]/p.jpg", false },
        DownloadRow { "otherV6", "http://[::2]/p.jpg", false },
        DownloadRow { "nameStartingLikeLoopback", "http://127.0.0.1.example/p.jpg", false },
        DownloadRow { "file", "file:///etc/passwd", false },
        DownloadRow { "noHost", "https:///p.jpg", false }),
    [](const auto &row) { return std::string(row.param.name); });

// A role that installed no transport (the console roles, the MCP server) fails every request, as a
// failed request ends: later, on the caller's thread, and not at all once its context is gone.
TEST(HttpGet, WithoutATransportARequestFailsLaterOnTheLoop)
{
    // The transport outlives this test, so the previous one is kept and put back at the end.
    const HttpGet::Transport before = HttpGet::setTransport(nullptr);
    QObject context;
    int calls = 0;
    HttpGet::Result result;
    HttpGet::start(QUrl(QStringLiteral("https://images.example/p.jpg")), {}, 1000, &context,
        [&](const HttpGet::Result &r) {
            ++calls;
            result = r;
        });
    // The callback must not run inside start(), so a caller can finish its own setup first.
    EXPECT_EQ(calls, 0);
    auto *gone = new QObject;
    HttpGet::start(QUrl(QStringLiteral("https://images.example/q.jpg")), {}, 1000, gone,
        [&](const HttpGet::Result &) { ADD_FAILURE() << "called for a context that is gone"; });
    // Deleted before the loop has run, while the failure of the second request is still to be
    // delivered.
    delete gone;
    const QDeadlineTimer deadline(5000);
    while (calls == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass after the first result, so that a repeated call or one for the deleted context
    // would still show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.body.has_value());
    EXPECT_FALSE(result.error.isEmpty());
    HttpGet::setTransport(before);
}
