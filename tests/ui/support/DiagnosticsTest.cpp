/*
 * Checks the text functions behind the diagnostics one at a time: shortening the home folder,
 * masking addresses, cutting the tail of a log, cleaning the configuration and naming the machine.
 * Most cases are table rows that pair an input with its exact output. The tail tests write real
 * files into a temporary folder, and the others work on strings alone.
 */
#include "ui/support/Diagnostics.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct HomeRow
{
    const char *name;
    const char *home;
    const char *text;
    const char *expected;
};

class ShortenHome : public ::testing::TestWithParam<HomeRow>
{
};

// A match counts only where the path neither started earlier nor goes on in the same name. In
// "/home/alice and /home/al/x" the first is followed by "i" and stays, the second by a slash and
// becomes "~/x".
TEST_P(ShortenHome, ReplacesTheHomeFolderAtPathBoundariesOnly)
{
    const HomeRow &row = GetParam();
    EXPECT_EQ(Diagnostics::shortenHome(QString::fromUtf8(row.text), QString::fromUtf8(row.home)),
        QString::fromUtf8(row.expected));
}

// A home with a closing slash works like one without. An empty home or "/" must leave the text
// alone, since otherwise the slashes of unrelated paths would be replaced.
INSTANTIATE_TEST_SUITE_P(Cases, ShortenHome,
    ::testing::Values(HomeRow { "PathBelowHome", "/home/al", "/home/al/Notes/a.md", "~/Notes/a.md" },
        HomeRow { "HomeItself", "/home/al", "Configuration: /home/al", "Configuration: ~" },
        HomeRow { "LongerNameUnchanged", "/home/al", "/home/alice/Notes", "/home/alice/Notes" },
        HomeRow { "BothInOneText", "/home/al", "/home/alice and /home/al/x", "/home/alice and ~/x" },
        HomeRow { "InsideALongerPathUnchanged", "/home/al", "/data/home/al/x", "/data/home/al/x" },
        HomeRow {
            "NameGoesOnWithDashOrDot", "/home/al", "/home/al-old /home/al.bak", "/home/al-old /home/al.bak" },
        HomeRow { "NameGoesOnWithALetterOfAnyScript", "/home/al", "/home/alé", "/home/alé" },
        HomeRow { "QuotedInJson", "/home/al", R"("vaultPath": "/home/al/V")", R"("vaultPath": "~/V")" },
        HomeRow { "AfterAColon", "/home/al", "PATH=/usr/bin:/home/al/bin", "PATH=/usr/bin:~/bin" },
        HomeRow { "HomeWrittenWithASlash", "/home/al/", "/home/al/x /home/alice", "~/x /home/alice" },
        HomeRow { "RootHomeChangesNothing", "/", "/usr/bin", "/usr/bin" },
        HomeRow { "EmptyHomeChangesNothing", "", "/usr/bin", "/usr/bin" }),
    [](const auto &row) { return std::string(row.param.name); });

struct MaskRow
{
    const char *name;
    const char *text;
    const char *expected;
};

class MaskEmails : public ::testing::TestWithParam<MaskRow>
{
};

// The placeholder is the same fixed text in every row, and what surrounds the address, such as a
// colon or quotes, has to survive.
TEST_P(MaskEmails, ReplacesEveryAddress)
{
    EXPECT_EQ(
        Diagnostics::maskEmails(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskEmails,
    ::testing::Values(MaskRow { "Plain", "from al@example.org:", "from <adresse>:" },
        MaskRow { "Several", "a.b+c@mail.example.de, x_y%z@h-1.io", "<adresse>, <adresse>" },
        MaskRow { "TopLevelOfOneLetterIsNoAddress", "me@host.x", "me@host.x" },
        MaskRow { "NoDomainDot", "user@localhost", "user@localhost" },
        MaskRow { "AccountFolder", R"(- Account "al@example.org" type vdir)",
            R"(- Account "<adresse>" type vdir)" }),
    [](const auto &row) { return std::string(row.param.name); });

// join puts no break after the last line. With `finalBreak` a split therefore yields one more,
// empty part: 300 lines become 301 parts.
QString numbered(int count, bool finalBreak)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(u'\n') + (finalBreak ? QStringLiteral("\n") : QString());
}

struct TailRow
{
    const char *name;
    // An empty string is still a value and creates an empty file, which gives a single line break
    // instead of the "no file" text.
    std::optional<QString> content; // none: no file
    QString expected;
};

class Tail : public ::testing::TestWithParam<TailRow>
{
};

TEST_P(Tail, KeepsTheLastPartsEndedWithALineBreak)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("aufnahme.log");
    if (GetParam().content)
        test::writeFile(path, GetParam().content->toUtf8());
    EXPECT_EQ(Diagnostics::tail(path, 200), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tail,
    ::testing::Values(
        // The final line break makes an empty last part: 199 lines and an empty one.
        TailRow {
            "LongWithFinalBreak", numbered(300, true), numbered(300, true).section(u'\n', 101) + u'\n' },
        TailRow {
            "LongWithoutFinalBreak", numbered(300, false), numbered(300, false).section(u'\n', 100) + u'\n' },
        TailRow { "Short", numbered(3, true), numbered(3, true) + u'\n' },
        TailRow { "Empty", QString(), QStringLiteral("\n") },
        TailRow { "Missing", std::nullopt, QStringLiteral("(no file: aufnahme.log)\n") }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Diagnostics, TailOfThreeHundredLinesHas199LinesAndAnEmptyOne)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("x.log"), numbered(300, true).toUtf8());
    const QStringList parts = Diagnostics::tail(dir.filePath("x.log"), 200).split(u'\n');
    // The 200 kept parts, plus the empty one that the added line break produces when split again.
    ASSERT_EQ(parts.size(), 201);
    EXPECT_EQ(parts.first(), "line 102");
    EXPECT_EQ(parts.at(198), "line 300");
    EXPECT_EQ(parts.at(199), "");
    EXPECT_EQ(parts.at(200), "");
}

TEST(Diagnostics, SanitizedConfigDropsTheAccessKeyAndShortensTheHome)
{
    // "/home/alice" begins with the home's letters and must stay whole. The lanes are written with
    // "b" before "a", so that sorting shows.
    const QByteArray json = R"({"vaultPath":"/home/al/Notes","sharedVaultPath":"/home/alice/Shared",
        "unsplashAccessKey":"k-123","defaultDurationMinutes":60,"laneNames":{"b":"x","a":"y"}})";
    const QString text = Diagnostics::sanitizedConfig(json, "/home/al");
    EXPECT_FALSE(text.contains("unsplashAccessKey"));
    EXPECT_FALSE(text.contains("k-123"));
    EXPECT_TRUE(text.contains(R"("vaultPath": "~/Notes")")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"("sharedVaultPath": "/home/alice/Shared")")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"("defaultDurationMinutes": 60)"));
    // Keys sorted, nested ones too.
    EXPECT_LT(text.indexOf("defaultDurationMinutes"), text.indexOf("laneNames"));
    EXPECT_LT(text.indexOf(R"("a")"), text.indexOf(R"("b")"));
}

TEST(Diagnostics, SanitizedConfigRefusesWhatIsNoObject)
{
    // The message is translated, and the prefix below is its English form.
    Localization::setActiveLanguage("en");
    // An array, an object cut short and empty input: each must throw rather than return text.
    for (const QByteArray &bad : { QByteArray("[1, 2]"), QByteArray("{\"vaultPath\": "), QByteArray() }) {
        try {
            Diagnostics::sanitizedConfig(bad, "/home/al");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << bad.constData();
        } catch (const QuorvelError &error) {
            EXPECT_TRUE(error.message().startsWith("Configuration not readable")) << error.what();
        }
    }
}

TEST(Diagnostics, MachineNamesSystemArchitectureAndMemory)
{
    const QString machine = Diagnostics::machine();
    // Exactly three parts also means that no part may contain a comma and blank of its own.
    const QStringList parts = machine.split(QStringLiteral(", "));
    ASSERT_EQ(parts.size(), 3) << machine.toStdString();
    EXPECT_FALSE(parts[0].isEmpty());
    EXPECT_FALSE(parts[1].isEmpty());
    EXPECT_TRUE(parts[2].endsWith(" GB"));
    // chopped(3) removes " GB". toInt gives 0 for anything but a whole number, so this rules out
    // fractions and stray text as well.
    EXPECT_GT(parts[2].chopped(3).toInt(), 0);
}

} // namespace
