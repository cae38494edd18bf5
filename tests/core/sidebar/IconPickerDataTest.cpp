/*
 * Checks the icon names and the emoji table, the search in both, and the list of recently used
 * emojis. filtered() does not fetch the recent emojis itself: the caller passes them in, usually
 * from recent(). That list is kept in the user defaults, so each test that reads or writes it
 * creates a temporary home first and starts with an empty list.
 */
#include "core/sidebar/QuorvelEmojis.h"
#include "core/sidebar/QuorvelIcons.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestEnv.h"

#include <QSet>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// Gives fewer than the wanted number when the list is shorter, so a short result fails the
// comparison instead of reading past the end.
QStringList emojisOf(const QList<QuorvelEmojis::Entry> &entries, int first)
{
    QStringList out;
    for (int i = 0; i < first && i < entries.size(); ++i)
        out << entries.at(i).emoji;
    return out;
}

TEST(QuorvelIcons, SearchTrimsBlanksAndIgnoresCase)
{
    // Pins the size of the list; adding or removing an icon means changing this number.
    EXPECT_EQ(QuorvelIcons::all().size(), 207);
    // The query matches anywhere in a name, which is why wand.and.stars is found. Spaces and tabs
    // around it are dropped.
    EXPECT_EQ(QuorvelIcons::filtered(QStringLiteral(" Star\t")),
        (QStringList { "star", "star.fill", "wand.and.stars" }));
    // An empty query is no filter: it returns the full list in its original order.
    EXPECT_EQ(QuorvelIcons::filtered(QString()), QuorvelIcons::all());
    EXPECT_TRUE(QuorvelIcons::filtered(QStringLiteral("star\n")).isEmpty()) << "line breaks are not trimmed";
}

TEST(QuorvelEmojis, TableFromUnicodeData)
{
    const auto &all = QuorvelEmojis::all();
    // Also guards the call to first() below, which needs a list that is not empty.
    ASSERT_GT(all.size(), 900);
    // Range 1 comes first: the faces, from U+1F600 on.
    EXPECT_EQ(all.first(), (QuorvelEmojis::Entry { QStringLiteral("😀"), QStringLiteral("grinning face") }));
    QSet<QString> seen;
    for (const auto &e : all) {
        // An emoji must occur once only, whatever range it came from; overlapping ranges would
        // show up here.
        EXPECT_FALSE(seen.contains(e.emoji)) << "twice: " << e.name.toStdString();
        seen.insert(e.emoji);
        EXPECT_EQ(e.name, e.name.toLower());
    }
    // Text-presentation symbols stay out; emoji-presentation ones of the later ranges are in.
    EXPECT_FALSE(seen.contains(QStringLiteral("☺"))); // U+263A
    EXPECT_TRUE(seen.contains(QStringLiteral("⚽"))); // U+26BD
    EXPECT_TRUE(seen.contains(QStringLiteral("🚀")));
    EXPECT_TRUE(seen.contains(QStringLiteral("🫠"))) << "the catch-all range reaches U+1FAFF";
}

TEST(QuorvelEmojis, SearchByName)
{
    const auto rockets = QuorvelEmojis::filtered(QStringLiteral("  ROCKET "), {});
    ASSERT_EQ(rockets.size(), 1);
    EXPECT_EQ(rockets.first().emoji, QStringLiteral("🚀"));
    // The rocket is passed as a recent emoji, but its name lacks "star". With a query, recent
    // emojis must pass the search like the others.
    const auto stars = QuorvelEmojis::filtered(QStringLiteral("star"), { QStringLiteral("🚀") });
    EXPECT_FALSE(stars.isEmpty());
    for (const auto &e : stars)
        EXPECT_TRUE(e.name.contains(QStringLiteral("star")));
    EXPECT_TRUE(QuorvelEmojis::filtered(QStringLiteral("zzqx"), {}).isEmpty());
    EXPECT_TRUE(QuorvelEmojis::filtered(QStringLiteral("🚀"), {}).isEmpty())
        << "the character itself is not searched";
}

TEST(QuorvelEmojis, RecentsComeFirstWithoutRepeats)
{
    test::TempHome home;
    EXPECT_TRUE(QuorvelEmojis::recent().isEmpty());
    QuorvelEmojis::recordRecent(QStringLiteral("🚀"));
    QuorvelEmojis::recordRecent(QStringLiteral("🎉"));
    const QStringList recent = QuorvelEmojis::recent();
    // Newest first: the emoji recorded last leads the list.
    EXPECT_EQ(recent, (QStringList { "🎉", "🚀" }));
    const auto list = QuorvelEmojis::filtered(QString(), recent);
    // The same length as the table, so recent emojis are moved to the front and not added a second
    // time.
    EXPECT_EQ(list.size(), QuorvelEmojis::all().size());
    EXPECT_EQ(emojisOf(list, 3), (QStringList { "🎉", "🚀", "😀" }));
    EXPECT_EQ(list.count(QuorvelEmojis::Entry { QStringLiteral("🚀"), QStringLiteral("rocket") }), 1);
    // A recent emoji the table lacks is skipped.
    EXPECT_EQ(emojisOf(QuorvelEmojis::filtered(QString(), { "x", "🚀" }), 2), (QStringList { "🚀", "😀" }));
}

TEST(QuorvelEmojis, RecentListKeepsTwentyFourAndMovesRepeatsToTheFront)
{
    test::TempHome home;
    const auto &all = QuorvelEmojis::all();
    // One more than the list holds. The emoji at index 0 is pushed out and the one at index 24 is
    // in front.
    for (int i = 0; i < 25; ++i)
        QuorvelEmojis::recordRecent(all.at(i).emoji);
    QStringList recent = QuorvelEmojis::recent();
    ASSERT_EQ(recent.size(), 24);
    EXPECT_EQ(recent.first(), all.at(24).emoji);
    EXPECT_FALSE(recent.contains(all.at(0).emoji)) << "the oldest fell off";
    // Index 10 is already in the list, so it only changes its place: the size stays 24 and its old
    // position is removed.
    QuorvelEmojis::recordRecent(all.at(10).emoji);
    recent = QuorvelEmojis::recent();
    EXPECT_EQ(recent.size(), 24);
    EXPECT_EQ(recent.first(), all.at(10).emoji);
    EXPECT_EQ(recent.count(all.at(10).emoji), 1);
}

TEST(QuorvelEmojis, UnreadableRecentListCountsAsEmpty)
{
    test::TempHome home;
    // Stores a map where a list is expected. Reading it must give an empty list, and the next
    // recordRecent() must replace it with a proper one.
    platform::UserDefaults::standard().setValue(
        QString::fromLatin1(QuorvelEmojis::kRecentKey), QVariantMap { { "a", 1 } });
    EXPECT_TRUE(QuorvelEmojis::recent().isEmpty());
    QuorvelEmojis::recordRecent(QStringLiteral("🚀"));
    EXPECT_EQ(QuorvelEmojis::recent(), QStringList { "🚀" });
}

} // namespace
} // namespace mirvo
