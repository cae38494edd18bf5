/*
 * Runs the update checker against feed files, unusable addresses and a local HTTP server, and
 * compares the message of the last result with the offer left behind. A failed check, or a feed
 * with nothing for the channel, keeps an earlier offer; an up-to-date answer or a skipped version
 * removes it. The skipped version and the start of the last check live in the user defaults. Time
 * comes from the rig's clock, so the daily schedule is tested without waiting.
 */
#include "UpdateRig.h"

#include "platform/settings/UserDefaults.h"
#include "support/LoopbackHttp.h"

#include <QTcpServer>

using namespace mirvo;
using mirvo::test::UpdateRig;

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standard();
}

// One check with its starting conditions, the message it must report and the offer it must leave.
struct Row
{
    const char *name;
    QByteArray feed; // the feed file's text; ignored when `address` is set
    std::optional<QString> address; // an address instead of the feed file
    std::optional<QString> channel;
    const char *skipped; // the version skipped before, "" for none
    bool force;
    QString result; // "%cur" stands for the running version
    const char *offered; // the offer afterwards: "kept" for the one before the check, "" for none
};

class UpdateOutcomeTest : public ::testing::TestWithParam<Row>
{
protected:
    // Each row gets its own fixture object, and so a new rig.
    UpdateRig rig;
};

// Each check starts with version 50.0 on offer, so that a check that leaves the offer alone shows.
TEST_P(UpdateOutcomeTest, ReportsAndOffers)
{
    const Row &row = GetParam();
    rig.offer(R"({"version":"50.0","url":"https://mirvo.de/50"})");
    ASSERT_TRUE(rig.updates.available());
    // An empty text stores nothing at all, which differs from storing an empty version.
    if (*row.skipped)
        defaults().setValue(UpdateCheck::kSkippedKey, QString::fromUtf8(row.skipped));
    // Tests for presence, not content: the row "EmptyAddress" holds an empty string and must reach
    // the checker as such, not fall back to the feed file.
    const QString address = row.address ? *row.address : rig.feed(row.feed);
    rig.run(UpdateRig::configFor(address, row.channel), row.force);

    QString expected = row.result;
    // The running version is filled in here, so the table needs no change when it moves on.
    expected.replace(QStringLiteral("%cur"), UpdateCheck::currentVersion());
    ASSERT_TRUE(rig.updates.lastResult());
    EXPECT_EQ(*rig.updates.lastResult(), expected);
    const QString offered = QString::fromUtf8(row.offered);
    // "kept" means the 50.0 from the start of the test, which shows that the check did not touch
    // the offer.
    if (offered == u"kept")
        EXPECT_EQ(rig.updates.available()->version, "50.0");
    else if (offered.isEmpty())
        EXPECT_FALSE(rig.updates.available());
    else
        EXPECT_EQ(rig.updates.available() ? rig.updates.available()->version : "(none)", offered);
}

const QByteArray kNewer = R"({"stable":{"version":"99.0","url":"https://mirvo.de/99"}})";
const QByteArray kBoth
    = R"({"stable":{"version":"99.0","url":"https://mirvo.de/99"},"beta":{"version":"99.1-beta","url":"https://mirvo.de/b"}})";

// "v" plus the running version counts as the same version, so a leading "v" does not matter when
// versions are compared. It does for skipping: with "99.0" skipped, "v99.0" is offered. The beta
// channel falls back to stable when the feed has no beta, but stable never takes a beta, and
// "Beta" with a capital is read as stable. A skipped version is still reported as available, only
// not offered unless the check is forced.
INSTANTIATE_TEST_SUITE_P(Feeds, UpdateOutcomeTest,
    ::testing::Values(Row { "NewerVersion", kNewer, {}, {}, "", false, "Version 99.0 available.", "99.0" },
        Row { "SameVersion",
            R"({"stable":{"version":"v)" + UpdateCheck::currentVersion().toUtf8() + R"(","url":"u"}})", {},
            {}, "", false, "Mirvo %cur is up to date.", "" },
        Row { "OlderVersion", R"({"stable":{"version":"0.0.1","url":"u"}})", {}, {}, "", false,
            "Mirvo %cur is up to date.", "" },
        Row { "EmptyFeed", "{}", {}, {}, "", false, "No version in the selected channel.", "kept" },
        Row { "BetaChannel", kBoth, {}, "beta", "", false, "Version 99.1-beta available.", "99.1-beta" },
        Row { "BetaChannelWithoutBeta", kNewer, {}, "beta", "", false, "Version 99.0 available.", "99.0" },
        Row { "CapitalBetaMeansStable", kBoth, {}, "Beta", "", false, "Version 99.0 available.", "99.0" },
        Row { "OnlyBetaOnStable", R"({"beta":{"version":"99.1-beta","url":"u"}})", {}, {}, "", false,
            "No version in the selected channel.", "kept" },
        Row { "InvalidJson", "{\"stable\":", {}, {}, "", false,
            "Check failed: The update information is not valid JSON.", "kept" },
        Row { "EntryWithoutUrl", R"({"stable":{"version":"99.0"}})", {}, {}, "", false,
            "Check failed: The entry “stable” has no “url”.", "kept" },
        Row { "SkippedVersion", kNewer, {}, {}, "99.0", false, "Version 99.0 available.", "" },
        Row { "SkippedVersionForced", kNewer, {}, {}, "99.0", true, "Version 99.0 available.", "99.0" },
        Row { "SkippedIsComparedAsText", R"({"stable":{"version":"v99.0","url":"u"}})", {}, {}, "99.0", false,
            "Version v99.0 available.", "v99.0" },
        Row { "EmptyAddress", "", QString(""), {}, "", false, "Invalid address: ", "kept" },
        Row { "AddressThatDoesNotParse", "", QString("http://exa mple.de/feed"), {}, "", false,
            "Invalid address: http://exa mple.de/feed", "kept" }),
    [](const ::testing::TestParamInfo<Row> &row) { return std::string(row.param.name); });

TEST(UpdateCheck, AMissingFeedFileFailsAndKeepsTheOffer)
{
    UpdateRig rig;
    rig.offer(R"({"version":"50.0","url":"https://mirvo.de/50"})");
    rig.run(UpdateRig::configFor(QUrl::fromLocalFile(rig.home.filePath("none.json")).toString()));
    ASSERT_TRUE(rig.updates.lastResult());
    EXPECT_TRUE(rig.updates.lastResult()->startsWith("Check failed: "))
        << rig.updates.lastResult()->toStdString();
    // Some reason has to follow the prefix; its wording depends on the system and is left open.
    EXPECT_GT(rig.updates.lastResult()->size(), QString("Check failed: ").size());
    EXPECT_TRUE(rig.updates.available());
}

TEST(UpdateCheck, AsksTheFeedOverHttpAndHonoursItsStatus)
{
    UpdateRig rig;
    test::LoopbackHttp server;
    server.route("/appcast.json", { 200, kNewer, {}, false, false });
    server.route("/gone.json", { 500, "oops", {}, false, false });
    rig.run(UpdateRig::configFor(server.url("/appcast.json")));
    EXPECT_EQ(rig.updates.lastResult(), "Version 99.0 available.");
    EXPECT_EQ(rig.updates.available()->url, "https://mirvo.de/99");
    // Counted before the loop below adds requests of its own.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("GET /appcast.json "));

    for (const char *path : { "/missing.json", "/gone.json" }) {
        rig.run(UpdateRig::configFor(server.url(path)));
        // "/missing.json" has no route, so the server answers 404, while "/gone.json" is set to
        // 500.
        const int status = QByteArray(path) == "/gone.json" ? 500 : 404;
        EXPECT_EQ(rig.updates.lastResult(), QString("No update information (HTTP %1).").arg(status));
        EXPECT_EQ(rig.updates.available()->version, "99.0") << "an earlier offer stays";
    }

    // Nobody listens on a port just closed.
    QTcpServer closed;
    // Without a given port the system picks a free one. Closing the socket then leaves a number
    // where a connection is refused, which tests a failure with no HTTP status.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    rig.run(UpdateRig::configFor(QString("http://127.0.0.1:%1/appcast.json").arg(port)));
    EXPECT_TRUE(rig.updates.lastResult()->startsWith("Check failed: "))
        << rig.updates.lastResult()->toStdString();
    EXPECT_EQ(rig.updates.available()->version, "99.0");
}

TEST(UpdateCheck, EveryCheckStoresItsStartAndTheResultSpeaksGerman)
{
    UpdateRig rig;
    Localization::setActiveLanguage(QStringLiteral("de"));
    // The empty address fails at once, yet the start is stored, so a failed check also counts
    // towards the daily wait.
    rig.run(UpdateRig::configFor(""));
    EXPECT_EQ(
        defaults().value(UpdateCheck::kLastCheckKey).toDouble(), double(rig.clock->now().toSecsSinceEpoch()));
    EXPECT_EQ(rig.updates.lastResult(), "Ungültige Adresse: ");
    // The language applies to the whole process, and other tests expect English messages.
    Localization::setActiveLanguage(QStringLiteral("en"));
}

struct DueRow
{
    const char *name;
    std::optional<double> secondsAgo; // since the stored start of the last check; none when nothing is stored
    bool checks;
};

class UpdateDueTest : public ::testing::TestWithParam<DueRow>
{
};

TEST_P(UpdateDueTest, ChecksWhenADayHasPassed)
{
    UpdateRig rig;
    const double now = double(rig.clock->now().toSecsSinceEpoch());
    // Stored relative to the rig's clock, so the distance is exact to the second.
    if (GetParam().secondsAgo)
        defaults().setValue(UpdateCheck::kLastCheckKey, now - *GetParam().secondsAgo);
    // An invalid value when nothing is stored, which also compares equal if nothing is written.
    const QVariant before = defaults().value(UpdateCheck::kLastCheckKey);
    QSignalSpy checked(&rig.updates, &UpdateCheck::checked);
    rig.updates.checkIfDue(UpdateRig::configFor(rig.feed(kNewer)));
    if (GetParam().checks) {
        // Checked before waiting for the signal: the start is stored within the call, not when the
        // answer arrives.
        EXPECT_EQ(defaults().value(UpdateCheck::kLastCheckKey).toDouble(), now);
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_TRUE(rig.updates.available());
    } else {
        // A check stores its start before anything else; nothing stored means none began.
        EXPECT_EQ(defaults().value(UpdateCheck::kLastCheckKey), before);
        EXPECT_TRUE(checked.isEmpty());
    }
}

// A day is 86,400 seconds. One second less does not check and exactly a day does, so the limit
// itself is included.
INSTANTIATE_TEST_SUITE_P(Stored, UpdateDueTest,
    ::testing::Values(DueRow { "NothingStored", std::nullopt, true },
        DueRow { "JustUnderADay", 86'399, false }, DueRow { "ExactlyADay", 86'400, true },
        DueRow { "AnHourAgo", 3'600, false }),
    [](const ::testing::TestParamInfo<DueRow> &row) { return std::string(row.param.name); });

TEST(UpdateCheck, StartChecksAtOnceThenTheTimerWaitsForAFullDay)
{
    UpdateRig rig;
    // Checked an hour ago by an earlier run: the start checks all the same.
    defaults().setValue(UpdateCheck::kLastCheckKey, double(rig.clock->now().toSecsSinceEpoch() - 3600));
    const double launch = double(rig.clock->now().toSecsSinceEpoch());
    // Unlike checkIfDue, start does not ask how long ago the last check was; the stamp moves from
    // an hour ago to the launch time.
    rig.updates.start(UpdateRig::configFor(rig.feed(kNewer)));
    EXPECT_EQ(defaults().value(UpdateCheck::kLastCheckKey).toDouble(), launch);
    // The timer fires more often than it checks. The fourth tick completes exactly 86,400 seconds,
    // so one tick is six hours, and the first three, at 6, 12 and 18 hours, must leave the stamp
    // alone.
    for (int tick = 1; tick <= 3; ++tick) {
        rig.clock->advance(UpdateCheck::kTimerMs);
        EXPECT_EQ(defaults().value(UpdateCheck::kLastCheckKey).toDouble(), launch) << "tick " << tick;
    }
    rig.clock->advance(UpdateCheck::kTimerMs);
    EXPECT_EQ(defaults().value(UpdateCheck::kLastCheckKey).toDouble(), launch + 86'400);

    // A second start replaces the timer instead of adding one.
    rig.updates.start(UpdateRig::configFor(rig.feed(kNewer)));
    // One pending entry on the clock; a timer left from the first start would make it two and
    // double the later checks.
    EXPECT_EQ(rig.clock->pendingCount(), 1);
}

} // namespace
