/*
 * Runs photo searches against a local HTTP server and checks both the request that goes out and
 * the outcome that comes back. SearchRig redirects the service's base address to that server, and
 * its run() turns the callback-based search into a plain return value by waiting for the callback.
 * A test therefore builds the rig first, sets its routes next and calls run() last, then reads the
 * outcome and the recorded requests. The failure table sends one kind of bad answer per row
 * through the same steps and compares the message.
 */
#include "support/LoopbackHttp.h"

#include "../UiRig.h"

#include "core/appstate/UnsplashService.h"
#include "ui/notepane/UnsplashSearch.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::LoopbackHttp;
using mirvo::test::waitFor;

namespace {

QByteArray photoJson(const QByteArray &id, const QByteArray &page = "https://unsplash.com/@ann")
{
    return R"({"id":")" + id + R"(","urls":{"small":"https://images.example/)" + id
        + R"(-s.jpg","regular":"https://images.example/)" + id
        + R"(-r.jpg"},"links":{"download_location":"https://api.unsplash.com/photos/)" + id
        + R"(/download"},"user":{"name":"Ann Lee","links":{"html":")" + page + R"("}},"likes":3})";
}

// Points the search at the stand-in for one test and back at the service afterwards.
struct SearchRig
{
    SearchRig()
    {
        // The expected messages are compared word by word in English.
        Localization::setActiveLanguage(QStringLiteral("en"));
        UnsplashService::setApiBaseForTesting(service.base());
    }
    // The base address is set by a static call and would outlive the rig. This also undoes an
    // address that a test has set itself after building the rig.
    ~SearchRig() { UnsplashService::setApiBaseForTesting({}); }

    // Must be called after the routes are set, as the request goes out during this call. A shorter
    // timeoutMs lets a test reach the search's own deadline quickly.
    UnsplashSearch::Outcome run(const QString &term, int timeoutMs = UnsplashSearch::kTimeoutMs)
    {
        std::optional<UnsplashSearch::Outcome> outcome;
        UnsplashSearch::start(
            term, QStringLiteral("my-key"), &context, [&](const auto &o) { outcome = o; }, timeoutMs);
        // The 20 seconds are an outer guard for a callback that never comes. It is an EXPECT
        // because ASSERT macros cannot be used in a function that returns a value; the empty
        // Outcome below fills in for the missing one.
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }, 20000));
        return outcome.value_or(UnsplashSearch::Outcome {});
    }

    // Members are destroyed in reverse order, so the context handed to the search goes before the
    // server does.
    LoopbackHttp service;
    QObject context;
};

TEST(UnsplashSearch, OneGetWithTheTermTheKeyAndTheVersionGivesThePhotosInOrder)
{
    SearchRig rig;
    rig.service.route("/search/photos",
        { 200,
            R"({"total":2,"results":[)" + photoJson("b2") + "," + photoJson("a1", "https://u.example/?x=1")
                + "]}",
            {}, false, false });
    // Each special character would spoil a query if sent raw: "&" would start a new parameter and
    // "+" can be read as a space. They are expected as %26 and %2B, the space as %20 and "ü" as
    // its two UTF-8 bytes, %C3%BC.
    const UnsplashSearch::Outcome outcome = rig.run(QStringLiteral("blaue Berge+ü&x"));
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
    // Stops the test here if a photo is missing, since the lines below index both. The answer
    // lists b2 before a1, so sorting by id would be noticed.
    ASSERT_EQ(outcome.photos.size(), 2);
    EXPECT_EQ(outcome.photos[0],
        (UnsplashPhoto { "b2", "https://images.example/b2-s.jpg", "https://images.example/b2-r.jpg",
            "Ann Lee", "https://unsplash.com/@ann?utm_source=mirvo&utm_medium=referral",
            "https://api.unsplash.com/photos/b2/download" }));
    // A page that has a query already still gets the whole suffix.
    EXPECT_EQ(outcome.photos[1].creditLink, "https://u.example/?x=1?utm_source=mirvo&utm_medium=referral");

    ASSERT_EQ(rig.service.requests().size(), 1);
    const QByteArray head = rig.service.requests().first();
    EXPECT_TRUE(head.startsWith(
        "GET /search/photos?query=blaue%20Berge%2B%C3%BC%26x&per_page=24&content_filter=high HTTP/1.1\r\n"))
        << head.constData();
    // The line breaks on both sides make this match a whole header line and not a part of a longer
    // one.
    EXPECT_TRUE(head.contains("\r\nAuthorization: Client-ID my-key\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nAccept-Version: v1\r\n")) << head.constData();
}

TEST(UnsplashSearch, AnEmptyResultListIsNoError)
{
    SearchRig rig;
    // A "results" list that is present but empty is a valid answer; the "noResults" row below
    // shows that a missing one is an error.
    rig.service.route("/search/photos", { 200, R"({"total":0,"results":[]})", {}, false, false });
    const UnsplashSearch::Outcome outcome = rig.run("zzz");
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.photos.isEmpty());
}

struct FailureCase
{
    // Becomes the end of the test's name, so it must be unique among the rows and made of letters,
    // digits or underscores.
    const char *name;
    LoopbackHttp::Route answer;
    QString message; // the whole message, or its start when it ends in "…"
};

class UnsplashSearchFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(UnsplashSearchFailureTest, AnAnswerThatIsNotWhatIsExpectedGivesAClearMessageAndNoPhotos)
{
    SearchRig rig;
    rig.service.route("/search/photos", GetParam().answer);
    // Would be a valid answer if the redirect were followed: the search would then end without an
    // error, and a second request would be recorded.
    rig.service.route("/elsewhere", { 200, R"({"results":[]})", {}, false, false });
    const UnsplashSearch::Outcome outcome = rig.run("berge");
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.photos.isEmpty());
    const QString &expected = GetParam().message;
    // Taking off the "…" leaves the start to compare with. For a message that is just "…" that
    // start is empty, so the row only demands that there is some error.
    if (expected.endsWith(u'…'))
        EXPECT_TRUE(outcome.error->startsWith(expected.chopped(1))) << outcome.error->toStdString();
    else
        EXPECT_EQ(*outcome.error, expected);
    // A redirect is not followed: the key reaches no second address.
    EXPECT_EQ(rig.service.requests().size(), 1);
}

// The status decides before the body does: 403 carries plain text and 404 valid JSON, yet both
// give the HTTP message. One bad photo fails the whole answer, even after a good one, and the
// message names its index counted from 0, hence results[1]. The body of "cutShort" is complete
// JSON by itself and must still end in an error.
INSTANTIATE_TEST_SUITE_P(Rows, UnsplashSearchFailureTest,
    ::testing::Values(
        FailureCase { "unauthorised", { 401, R"({"errors":["OAuth error"]})", {}, false, false },
            "Unsplash error (HTTP 401) — check the Access Key" },
        FailureCase {
            "forbidden", { 403, "Rate Limit Exceeded", {}, false, false }, "Unsplash error (HTTP 403)" },
        FailureCase { "notFound", { 404, "{}", {}, false, false }, "Unsplash error (HTTP 404)" },
        FailureCase { "serverError", { 500, "", {}, false, false }, "Unsplash error (HTTP 500)" },
        FailureCase { "redirectToHttp",
            { 302, "", "Location: http://203.0.113.9/search/photos?query=berge\r\n", false, false },
            "Unsplash error (HTTP 302)" },
        FailureCase { "redirectToLoopback", { 301, "", "Location: /elsewhere\r\n", false, false },
            "Unsplash error (HTTP 301)" },
        FailureCase { "notJson", { 200, "<html>maintenance</html>", {}, false, false },
            "Unsplash: unexpected answer (…" },
        FailureCase { "noResults", { 200, R"({"photos":[]})", {}, false, false },
            "Unsplash: unexpected answer (results)" },
        FailureCase { "photoWithoutProfile",
            { 200,
                R"({"results":[)" + photoJson("ok")
                    + R"(,{"id":"x","urls":{"small":"s","regular":"r"},"links":{"download_location":"d"},"user":{"name":"N","links":{}}}]})",
                {}, false, false },
            "Unsplash: unexpected answer (results[1])" },
        FailureCase { "idUnfitForAFileName",
            { 200, R"({"results":[)" + photoJson("../x") + "]}", {}, false, false },
            "Unsplash: unexpected answer (results[0].id)" },
        FailureCase {
            "cutShort", { 200, R"({"results":[)" + photoJson("a1") + "]}", {}, false, true }, "…" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(UnsplashSearch, AServiceThatNeverAnswersEndsAtTheDeadline)
{
    SearchRig rig;
    rig.service.route("/search/photos", { 200, "", {}, true, false });
    QElapsedTimer clock;
    clock.start();
    const UnsplashSearch::Outcome outcome = rig.run("berge", 300);
    // Far above the 300 ms asked for, to leave room on a slow machine, but below the 20 seconds
    // after which run() gives up.
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Unsplash: no answer in time");
}

TEST(UnsplashSearch, TheKeyIsNotSentInTheClearBeyondThisMachine)
{
    SearchRig rig;
    // Has to follow the rig, whose constructor sets the address of the local server.
    UnsplashService::setApiBaseForTesting(QStringLiteral("http://203.0.113.9"));
    const UnsplashSearch::Outcome outcome = rig.run("berge");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Unsplash: invalid URL");
    EXPECT_TRUE(rig.service.requests().isEmpty());
}

} // namespace
