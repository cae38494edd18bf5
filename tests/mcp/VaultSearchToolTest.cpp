/*
 * Checks the vault search tool from its small static helpers up to whole calls. The limit rows and
 * the hit text test call VaultSearchTool directly, without a vault. The others build a
 * SearchFixture, take a tool over its two vaults A and B, and compare the reply of callTool with
 * hits put together by hit().
 */
#include "mcp/tools/VaultSearchTool.h"
#include "VaultFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

using namespace mirvo;
using namespace mirvo::test;

struct LimitRow
{
    const char *name;
    // GoogleTest finds this through the argument's type and prints the row's name in place of its
    // raw bytes.
    friend void PrintTo(const LimitRow &row, std::ostream *os) { *os << row.name; }
    const char *argument; // nullptr: absent
    int limit;
};

class VaultSearchLimit : public testing::TestWithParam<LimitRow>
{
};

TEST_P(VaultSearchLimit, IsClampedAndDefaulted)
{
    // The optional owns the parsed value while limit() looks at it through a pointer; an absent
    // argument becomes nullptr.
    const std::optional<JSONValue> v
        = GetParam().argument ? std::optional(json(GetParam().argument)) : std::nullopt;
    EXPECT_EQ(VaultSearchTool::limit(v ? &*v : nullptr), GetParam().limit);
}

// Numbers lose their fraction and are held to 1 to 200: 2.9 gives 2, and -0.5 gives 0 and then 1.
// Absent or non-numeric values give 20. The last three rows lie outside the integer types, where a
// plain cast before the clamp would be undefined; 9223372036854775808 is 2^63, one past the
// largest int64.
INSTANTIATE_TEST_SUITE_P(Rows, VaultSearchLimit,
    testing::Values(LimitRow { "absent", nullptr, 20 }, LimitRow { "five", "5", 5 },
        LimitRow { "zero", "0", 1 }, LimitRow { "negative", "-4", 1 }, LimitRow { "large", "500", 200 },
        LimitRow { "fraction", "2.9", 2 }, LimitRow { "negativeFraction", "-0.5", 1 },
        LimitRow { "string", "\"7\"", 20 }, LimitRow { "huge", "1e300", 200 },
        LimitRow { "hugeNegative", "-1e300", 1 }, LimitRow { "beyondInt64", "9223372036854775808", 200 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(VaultSearchTool, HitTextIsTrimmedAndCutAfter300Characters)
{
    const QString exactly = QString(300, u'a');
    // Blanks go before the length is measured: 304 characters come in, 300 remain, and nothing is
    // cut.
    EXPECT_EQ(VaultSearchTool::hitText(QStringLiteral(" \t") + exactly + QStringLiteral("\t ")), exactly);
    EXPECT_EQ(VaultSearchTool::hitText(QString(exactly + u'b')), exactly + QStringLiteral(" …"));
    // "e" with a combining accent is one character.
    QString accented;
    // 301 characters take 602 UTF-16 units, so the cut after 300 falls at unit 600. Counting units
    // would cut after 150 characters.
    for (int i = 0; i < 301; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(VaultSearchTool::hitText(accented), accented.left(600) + QStringLiteral(" …"));
}

namespace {

class SearchFixture : public VaultFixture
{
public:
    SearchFixture()
    {
        write(QStringLiteral("A/Projekt.md"),
            "---\nstatus: Offen\n---\n  Angebot an Firma\t\nzweimal angebot ANGEBOT\r\n");
        write(QStringLiteral("A/node_modules/x.md"), "Angebot");
        write(QStringLiteral("A/.obsidian/y.md"), "Angebot");
        write(QStringLiteral("A/liste.txt"), "Angebot");
        // The byte 0xff never occurs in UTF-8, so this note cannot be decoded and gives no hit.
        write(QStringLiteral("B/Kaputt.md"), "Angebot \xff");
        write(QStringLiteral("B/Sub/Notiz.MD"), "ein angebot\n");
    }
    VaultSearchTool tool() const
    {
        return VaultSearchTool(config({ { QStringLiteral("A"), path(QStringLiteral("A")) },
            { QStringLiteral("B"), path(QStringLiteral("B")) } }));
    }
};

JSONValue hit(const char *vault, const char *note, int line, const char *text)
{
    return JSONValue::Object { { "vault", vault }, { "note", note }, { "line", line }, { "text", text } };
}

// An error or a reply without hits gives an empty JSONValue, so the comparison fails instead of
// dereferencing null.
JSONValue hitsOf(const Outcome &outcome)
{
    const JSONValue *reply = std::get_if<JSONValue>(&outcome);
    return reply && reply->member(u"hits") ? *reply->member(u"hits") : JSONValue();
}

} // namespace

TEST(VaultSearchTool, FindsLinesInEveryVisibleNote)
{
    SearchFixture f;
    VaultSearchTool tool = f.tool();
    const Outcome outcome = callTool(tool, R"({"query":"angebot"})");
    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    const JSONValue &reply = std::get<JSONValue>(outcome);
    EXPECT_EQ(*reply.member(u"query"), JSONValue("angebot"));
    EXPECT_EQ(reply.member(u"note"), nullptr);
    // Projekt.md, then Kaputt.md (unreadable, still counted) and Notiz.MD of the second vault.
    EXPECT_EQ(*reply.member(u"searchedNotes"), JSONValue(3));
    EXPECT_EQ(*reply.member(u"hits"),
        JSONValue(JSONValue::Array { hit("A", "Projekt.md", 4, "Angebot an Firma"),
            hit("A", "Projekt.md", 5, "zweimal angebot ANGEBOT\r"),
            hit("B", "Sub/Notiz.MD", 1, "ein angebot") }));
}

TEST(VaultSearchTool, FrontmatterAndLeadingBlanksCount)
{
    SearchFixture f;
    VaultSearchTool tool = f.tool();
    EXPECT_EQ(hitsOf(callTool(tool, R"({"query":"status: offen"})")),
        JSONValue(JSONValue::Array { hit("A", "Projekt.md", 2, "status: Offen") }));
    // The vault name matches in any case, but the blank in the query is kept and has to match too.
    const Outcome blank = callTool(tool, R"({"query":" angebot","vault":"b"})");
    EXPECT_EQ(hitsOf(blank), JSONValue(JSONValue::Array { hit("B", "Sub/Notiz.MD", 1, "ein angebot") }));
    EXPECT_EQ(*std::get<JSONValue>(blank).member(u"query"), JSONValue(" angebot"));
}

TEST(VaultSearchTool, StopsOnlyWhenOneMoreMatchExists)
{
    SearchFixture f;
    VaultSearchTool tool = f.tool();
    // Exactly three lines match, so a limit of 3 cuts nothing and the reply has no note.
    const Outcome exact = callTool(tool, R"({"query":"angebot","limit":3})");
    EXPECT_EQ(std::get<JSONValue>(exact).member(u"note"), nullptr);

    const Outcome cut = callTool(tool, R"({"query":"angebot","limit":1.7})");
    const JSONValue &reply = std::get<JSONValue>(cut);
    EXPECT_EQ(reply.member(u"hits")->asArray()->size(), 1);
    EXPECT_EQ(*reply.member(u"note"),
        JSONValue("Bei 1 Fundstellen abgeschnitten — „limit“ erhöhen oder genauer suchen."));
    // The search stopped inside the first file of the first vault.
    EXPECT_EQ(*reply.member(u"searchedNotes"), JSONValue(1));
}

TEST(VaultSearchTool, RefusesAMissingQuery)
{
    SearchFixture f;
    VaultSearchTool tool = f.tool();
    for (const char *arguments : { R"({})", R"({"query":" \t "})", R"({"query":5})" })
        EXPECT_EQ(
            callTool(tool, arguments), Outcome(QStringLiteral("Parameter „query“ fehlt oder ist leer.")));
    EXPECT_EQ(callTool(tool, R"({"query":"x","vault":"C"})"),
        Outcome(QStringLiteral("Vault „C“ gibt es nicht. Vorhanden: A, B")));
}
