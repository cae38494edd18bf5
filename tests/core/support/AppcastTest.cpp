/*
 * Decodes small update feeds in JSON and checks which feeds are taken, which are refused, and
 * which entry a channel name picks. Decoding gives either a feed with an optional stable and an
 * optional beta entry, or an error text. A table of feeds runs through one parameterised test that
 * compares the versions or expects a refusal. A separate test compares a full entry and follows
 * the choice between the two channels.
 */
#include "core/support/Appcast.h"
#include "core/i18n/Localization.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct Row
{
    const char *name;
    const char *json;
    // The stable and beta versions when the feed is valid ("" for an absent entry); none when invalid.
    std::optional<std::pair<const char *, const char *>> versions;
};

class AppcastTest : public ::testing::TestWithParam<Row>
{
protected:
    // Sets the language anew for each row, so that no row depends on what an earlier test left
    // active.
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
};

TEST_P(AppcastTest, DecodesOrRefuses)
{
    const Row &row = GetParam();
    const auto decoded = Appcast::decode(QByteArray(row.json));
    if (!row.versions) {
        ASSERT_TRUE(std::holds_alternative<QString>(decoded));
        EXPECT_FALSE(std::get<QString>(decoded).isEmpty());
        return;
    }
    // The streamed text is evaluated only if the assertion fails, so std::get<QString> does not
    // throw while a feed is held.
    ASSERT_TRUE(std::holds_alternative<Appcast>(decoded)) << std::get<QString>(decoded).toStdString();
    const Appcast &feed = std::get<Appcast>(decoded);
    // An absent entry becomes a null QString, which equals the empty text in the row.
    EXPECT_EQ(feed.stable ? feed.stable->version : QString(), QString::fromUtf8(row.versions->first));
    EXPECT_EQ(feed.beta ? feed.beta->version : QString(), QString::fromUtf8(row.versions->second));
}

using V = std::pair<const char *, const char *>;

// Unknown keys and null optional fields pass, while a wrong type in a known field refuses the
// whole feed: with "beta":5 not even the good stable entry comes back.
INSTANTIATE_TEST_SUITE_P(Feeds, AppcastTest,
    ::testing::Values(Row { "EmptyObject", "{}", V { "", "" } },
        Row { "NullMembersAreAbsent", R"({"stable":null,"beta":null})", V { "", "" } },
        Row { "BothChannelsAndUnknownKeys",
            R"({"stable":{"version":"1.2","url":"https://a/1","x":[1]},"beta":{"version":"1.3-beta","url":"https://a/2"},"other":7})",
            V { "1.2", "1.3-beta" } },
        Row { "NullOptionalFields",
            R"({"stable":{"version":"1.2","url":"u","notes":null,"build":null,"date":null,"sha256":null}})",
            V { "1.2", "" } },
        Row { "NotJson", "stable: 1.2", std::nullopt }, Row { "NotAnObject", "[]", std::nullopt },
        Row { "MemberNotAnObject", R"({"stable":"1.2"})", std::nullopt },
        Row { "BadBetaSpoilsGoodStable", R"({"stable":{"version":"1","url":"u"},"beta":5})", std::nullopt },
        Row { "NoVersion", R"({"stable":{"url":"u"}})", std::nullopt },
        Row { "NullVersion", R"({"stable":{"version":null,"url":"u"}})", std::nullopt },
        Row { "NoUrl", R"({"stable":{"version":"1"}})", std::nullopt },
        Row { "NumberVersion", R"({"stable":{"version":1.2,"url":"u"}})", std::nullopt },
        Row { "NumberOptionalField", R"({"stable":{"version":"1","url":"u","sha256":5}})", std::nullopt }),
    [](const ::testing::TestParamInfo<Row> &row) { return std::string(row.param.name); });

TEST(Appcast, KeepsEveryFieldAndPicksTheChannel)
{
    const auto decoded = Appcast::decode(
        R"({"stable":{"version":"v2.0","build":"200","date":"2026-07-01","url":"https://mirvo.de/d","sha256":"ab12","notes":"https://mirvo.de/n"},
            "beta":{"version":"2.1-beta","url":"https://mirvo.de/b"}})");
    ASSERT_TRUE(std::holds_alternative<Appcast>(decoded));
    const Appcast &feed = std::get<Appcast>(decoded);
    const UpdateEntry expected { "v2.0", "200", "2026-07-01", "https://mirvo.de/d", "ab12",
        "https://mirvo.de/n" };
    EXPECT_EQ(feed.stable, expected);
    EXPECT_EQ(feed.entryFor(std::nullopt), expected);
    // The channel name counts by its exact case: "Beta" is not the beta channel and falls back to
    // the stable entry.
    EXPECT_EQ(feed.entryFor(QStringLiteral("Beta")), expected);
    EXPECT_EQ(feed.entryFor(QStringLiteral("beta"))->version, QStringLiteral("2.1-beta"));
    const Appcast stableOnly { expected, std::nullopt };
    // A reader on the beta channel gets the stable entry when the feed has no beta.
    EXPECT_EQ(stableOnly.entryFor(QStringLiteral("beta")), expected);
}

} // namespace
