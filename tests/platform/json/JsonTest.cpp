/*
 * Checks the JSON helpers for input that does not fit: parse() reports broken text as an error
 * beside a null value, lookups of absent or wrongly typed members end in nothing, and compact()
 * writes UTF-8 that parse() reads back.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace json = mirvo::platform::json;

TEST(Json, ReadsMembersOnlyOfTheAskedType)
{
    const json::Parsed parsed
        = json::parse(R"({"name":"Grüße ☀️","count":3,"list":["a"],"inner":{"x":"y"}})");
    ASSERT_TRUE(parsed.ok());
    struct Row
    {
        const char *key;
        // Empty when string() must find nothing under the key.
        std::optional<QString> text;
    };
    const Row rows[] = {
        { "name", QStringLiteral("Grüße ☀️") },
        { "count", std::nullopt },
        { "list", std::nullopt },
        { "inner", std::nullopt },
        { "missing", std::nullopt },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(json::string(parsed.value, row.key), row.text) << row.key;
        // Here nothing and an empty string look the same: "count" holds 3, so string() gives no
        // value while stringOr() gives an empty QString.
        EXPECT_EQ(json::stringOr(parsed.value, row.key), row.text.value_or(QString())) << row.key;
    }
    EXPECT_EQ(json::stringOr(json::member(parsed.value, "inner"), "x"), QStringLiteral("y"));
    // A path through something that is no object ends in nothing, never in an exception.
    EXPECT_TRUE(json::member(json::member(parsed.value, "list"), "x").is_null());
    EXPECT_TRUE(json::member(json::member(parsed.value, "missing"), "x").is_null());
}

TEST(Json, BrokenTextIsNamedNotThrown)
{
    // In order: cut off after a colon, empty, a byte that is not UTF-8 inside a string, and a
    // trailing comma.
    for (const QByteArray &bytes :
        { QByteArray("{\"a\":"), QByteArray(""), QByteArray("{\"a\":\"\xff\"}"), QByteArray("[1,]") }) {
        const json::Parsed parsed = json::parse(bytes);
        EXPECT_FALSE(parsed.ok()) << bytes.toStdString();
        EXPECT_FALSE(parsed.error.startsWith(u'[')) << parsed.error.toStdString();
        EXPECT_TRUE(parsed.value.is_null());
    }
}

TEST(Json, WritesCompactUtf8AndReadsItBack)
{
    const QString text = QStringLiteral("Notiz „Grüße“ 📝\n\"quoted\"");
    const QByteArray written = json::compact({ { "note", json::from(text) }, { "n", 2 } });
    // The line break in the text has to be written as an escape, which keeps the output on one
    // line.
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_EQ(json::stringOr(json::parse(written).value, "note"), text);
    // Bytes that are no UTF-8 are replaced on writing rather than ending the program.
    const json::Value odd = std::string("a\xff");
    // The byte 0xff becomes U+FFFD, in UTF-8 the three bytes EF BF BD.
    EXPECT_EQ(json::compact(odd), QByteArray("\"a\xef\xbf\xbd\""));
}
