/*
 * Checks a text token that carries the path of an item: a fixed prefix, one separator character,
 * then the path. The decode tests look at the form alone and use paths that need not exist.
 * accept() takes the same token but also judges the path against the configured vaults and the
 * file system, so its fixture builds real folders and a link.
 */
#include "core/sidebar/MoveToken.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// A control character, so a token cannot be mistaken for ordinary text. It may occur only once in
// a token.
const QChar kSep(0x0001);

struct DecodeRow
{
    const char *name;
    QString token;
    // No value means the token is refused.
    std::optional<QString> path;
};

class MoveTokenDecode : public ::testing::TestWithParam<DecodeRow>
{
};

TEST_P(MoveTokenDecode, ReadsOnlyTheExactForm)
{
    EXPECT_EQ(MoveToken::decode(GetParam().token), GetParam().path);
}

// The prefix is compared with its case, and exactly one separator is required. A token with two is
// refused as a whole; it is not cut at the first or the last one.
INSTANTIATE_TEST_SUITE_P(Tokens, MoveTokenDecode,
    ::testing::Values(DecodeRow { "plain", QStringLiteral("mirvo-move") + kSep + "/v/Note.md", "/v/Note.md" },
        DecodeRow { "blanksAndUmlauts", QStringLiteral("mirvo-move") + kSep + "/v/Größe Ä/Über uns.md",
            QStringLiteral("/v/Größe Ä/Über uns.md") },
        DecodeRow { "otherPrefix", QStringLiteral("quorvel-task") + kSep + "/v/Note.md", std::nullopt },
        DecodeRow { "noSeparator", QStringLiteral("mirvo-move/v/Note.md"), std::nullopt },
        DecodeRow {
            "twoSeparators", QStringLiteral("mirvo-move") + kSep + "/v/a" + kSep + "b", std::nullopt },
        DecodeRow { "prefixCase", QStringLiteral("Mirvo-move") + kSep + "/v/Note.md", std::nullopt },
        DecodeRow { "plainText", QStringLiteral("hello"), std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MoveToken, EncodeAndDecodeRoundTrip)
{
    // Blanks, an umlaut and brackets must all come back unchanged.
    const QString path = QStringLiteral("/home/anna/Notizen/Projekt Ü/Plan (2).md");
    const QString token = MoveToken::encode(path);
    EXPECT_TRUE(token.startsWith(QStringLiteral("mirvo-move") + kSep));
    EXPECT_EQ(MoveToken::decode(token), path);
}

class MoveTokenAccept : public ::testing::Test
{
protected:
    // Declared first because the three paths below are built from it, and members are initialised
    // in the order of declaration.
    test::TempHome home;
    QString vault = home.filePath(QStringLiteral("Vault"));
    QString other = home.filePath(QStringLiteral("Vault2"));
    QString outside = home.filePath(QStringLiteral("Elsewhere"));

    void SetUp() override
    {
        home.write(QStringLiteral("Vault/Sub/Note.md"), "# n\n");
        home.write(QStringLiteral("Vault2/Other.md"), "# o\n");
        home.write(QStringLiteral("Elsewhere/secret.txt"), "x\n");
        // Not a configured vault, but its path begins with the text of one. A plain comparison of
        // text prefixes would let it in.
        home.write(QStringLiteral("VaultX/Look.md"), "# similar prefix\n");
        // Links from inside the vault to a folder outside it. The vault folder must exist by now,
        // which the first write takes care of.
        QFile::link(outside, vault + QStringLiteral("/Linked"));
    }
    // Encodes the path first, so the form is right and a refusal can only come from the path
    // itself.
    std::optional<QString> accept(const QString &path) const
    {
        return MoveToken::accept(MoveToken::encode(path), { vault, other });
    }
};

TEST_F(MoveTokenAccept, ItemsOfConfiguredVaultsPass)
{
    EXPECT_EQ(accept(vault + "/Sub/Note.md"), vault + "/Sub/Note.md");
    EXPECT_EQ(accept(vault + "/Sub"), vault + "/Sub");
    // The second vault in the list counts as well, not just the first.
    EXPECT_EQ(accept(other + "/Other.md"), other + "/Other.md");
    // A link at the top of a vault is an item of the vault; moving it moves the link.
    EXPECT_EQ(accept(vault + "/Linked"), vault + "/Linked");
}

TEST_F(MoveTokenAccept, ForeignPathsAreRefused)
{
    // The file exists, so it is refused for its place and not because it is missing.
    EXPECT_EQ(accept(outside + "/secret.txt"), std::nullopt);
    EXPECT_EQ(accept(home.filePath("VaultX/Look.md")), std::nullopt)
        << "a vault's name as a prefix is no vault";
    EXPECT_EQ(accept(vault), std::nullopt) << "the vault folder itself";
    EXPECT_EQ(accept(vault + "/.."), std::nullopt);
    // Starts with the vault's path but leads out of it: Sub/.. is the vault, the next .. is the
    // home, and from there it goes to Elsewhere.
    EXPECT_EQ(accept(vault + "/Sub/../../Elsewhere/secret.txt"), std::nullopt);
    EXPECT_EQ(accept(vault + "/Linked/secret.txt"), std::nullopt) << "through a link out of the vault";
    EXPECT_EQ(accept(vault + "/Sub/Gone.md"), std::nullopt) << "an item that does not exist";
    EXPECT_EQ(accept(QStringLiteral("Sub/Note.md")), std::nullopt) << "a relative path";
    // The path alone would pass; the foreign prefix is enough to refuse it.
    EXPECT_EQ(MoveToken::accept(QStringLiteral("quorvel-task") + kSep + vault + "/Sub/Note.md", { vault }),
        std::nullopt);
}

} // namespace
} // namespace mirvo
