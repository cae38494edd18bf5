/*
 * Pins down how JSON text becomes a JSONValue and how a value is written back. Parsing tests fix
 * which kind a number gets, what is refused and how deep nesting may go; writing tests fix key
 * order, escaping, indentation and what happens to numbers JSON cannot express. The compact and
 * pretty forms are also compared with nlohmann::json, which serves as the reference for whole
 * texts. The helpers parsed() and compact() turn a failure into an ordinary value, so that a test
 * can go on to its comparison.
 */
#include "mcp/JSONValue.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

using namespace mirvo;
using Kind = JSONValue::Kind;

namespace {

JSONValue parsed(const char *text)
{
    // A refused text fails the test here and then counts as null, so callers can use the result
    // without a check of their own.
    const auto v = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(JSONValue());
}

QByteArray compact(const JSONValue &v)
{
    // The placeholder is not JSON, so it cannot be mistaken for the written form of a value.
    return v.compact().value_or("<unwritable>");
}

} // namespace

struct DecodeRow
{
    const char *name;
    friend void PrintTo(const DecodeRow &row, std::ostream *os) { *os << row.name; }
    const char *text;
    Kind kind;
};

class JSONDecodeKind : public testing::TestWithParam<DecodeRow>
{
};

TEST_P(JSONDecodeKind, TakesTheFirstCaseThatFits)
{
    EXPECT_EQ(parsed(GetParam().text).kind(), GetParam().kind);
}

// Int covers the signed 64-bit range: 9223372036854775807 still fits, and one more becomes a
// Double instead of being refused. The spelling counts too, not just the value: 2.0 and 1e3 are
// whole numbers but stay Double because of the fraction or exponent.
INSTANTIATE_TEST_SUITE_P(Rows, JSONDecodeKind,
    testing::Values(DecodeRow { "null", "null", Kind::Null }, DecodeRow { "true", "true", Kind::Bool },
        DecodeRow { "one", "1", Kind::Int }, DecodeRow { "negative", "-42", Kind::Int },
        DecodeRow { "maxInt", "9223372036854775807", Kind::Int },
        DecodeRow { "minInt", "-9223372036854775808", Kind::Int },
        DecodeRow { "aboveMaxInt", "9223372036854775808", Kind::Double },
        DecodeRow { "beyondUnsigned", "123456789012345678901234", Kind::Double },
        DecodeRow { "fraction", "1.5", Kind::Double }, DecodeRow { "exponent", "1e3", Kind::Double },
        DecodeRow { "wholeWithFraction", "2.0", Kind::Double }, DecodeRow { "string", "\"a\"", Kind::String },
        DecodeRow { "array", " [1] ", Kind::Array }, DecodeRow { "object", "{}", Kind::Object }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(JSONValue, MembersOfAnObjectDecodeByTheSameRules)
{
    const JSONValue v = parsed(R"({"i":1,"d":1.5,"b":true,"n":null,"s":"x","a":[1,"y"],"o":{}})");
    ASSERT_TRUE(v.isObject());
    EXPECT_TRUE(v.member(u"i")->isInt());
    EXPECT_TRUE(v.member(u"d")->isDouble());
    EXPECT_TRUE(v.member(u"b")->isBool());
    EXPECT_TRUE(v.member(u"n")->isNull());
    EXPECT_TRUE(v.member(u"s")->isString());
    EXPECT_EQ(*v.member(u"a"), JSONValue(JSONValue::Array { 1, "y" }));
    EXPECT_EQ(*v.member(u"o"), JSONValue(JSONValue::Object {}));
    // An absent member gives a null pointer, unlike "n" above, which is present and holds a JSON
    // null.
    EXPECT_EQ(v.member(u"missing"), nullptr);
}

TEST(JSONValue, RefusesWhatIsNoSingleJSONValue)
{
    // Besides broken syntax, this covers a second value after the first, a byte that is not UTF-8,
    // an escaped surrogate without its partner, and numbers beyond the range of a double, which
    // must not turn into infinity.
    for (const char *text : { "", "   ", "{", "[1,]", "{\"a\" 1}", "1 2", "tru", "\"\xff\"", "\"\\ud800\"",
             "{\"a\":nan}", "1e400", "-1e400" })
        EXPECT_FALSE(JSONValue::parse(QByteArray(text)).has_value()) << text;
}

// A NUL byte is no JSON anywhere: not after a value, not in place of blanks, not raw in a string.
TEST(JSONValue, RefusesANulByte)
{
    using namespace Qt::StringLiterals;
    // The _ba literals take their length from the literal itself. Built from a plain char pointer,
    // each text would end at its first NUL, and "{}\0" would be parsed as a valid "{}".
    for (const QByteArray &text : { "{}\0"_ba, "{}\0 {\"a\":1}"_ba, "\0{}"_ba, "[1,\0 2]"_ba, "\"a\0b\""_ba })
        EXPECT_FALSE(JSONValue::parse(text).has_value()) << text.toPercentEncoding().constData();
}

TEST(JSONValue, NestingIsLimitedWithoutCrashing)
{
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    // maxDepth itself is still allowed; the first refusal is at one level more.
    EXPECT_TRUE(JSONValue::parse(nested(JSONValue::maxDepth)).has_value());
    EXPECT_FALSE(JSONValue::parse(nested(JSONValue::maxDepth + 1)).has_value());
    // Far beyond any stack: still just a refusal.
    EXPECT_FALSE(JSONValue::parse(nested(1'000'000)).has_value());
    EXPECT_FALSE(JSONValue::parse(QByteArray(500'000, '{')).has_value());
}

TEST(JSONValue, EqualityNeedsTheSameCase)
{
    // Int and Double never compare equal, even for the same number, so an expected value has to be
    // built with the kind the parser would choose.
    EXPECT_NE(JSONValue(1), JSONValue(1.0));
    EXPECT_NE(JSONValue(true), JSONValue(1));
    EXPECT_NE(JSONValue(), JSONValue(false));
    EXPECT_EQ(JSONValue(), JSONValue(nullptr));
    EXPECT_EQ(JSONValue(0.5), parsed("5e-1"));
    EXPECT_NE(JSONValue(JSONValue::Array { 1, 2 }), JSONValue(JSONValue::Array { 2, 1 }));

    JSONValue::Object ab;
    ab.insert("a", 1);
    ab.insert("b", JSONValue::Array { "x" });
    JSONValue::Object ba;
    ba.insert("b", JSONValue::Array { "x" });
    ba.insert("a", 1);
    // Members compare by key, whatever the order of insertion, whereas the order of array elements
    // above matters.
    EXPECT_EQ(JSONValue(ab), JSONValue(ba));
    EXPECT_EQ(JSONValue(ab).prettyPrinted(), JSONValue(ba).prettyPrinted());
}

TEST(JSONValue, CopiesAreIndependent)
{
    JSONValue::Array original { 1, 2 };
    JSONValue copy = JSONValue(original);
    // Changing the source array afterwards must not show through in the value built from it.
    original.append(3);
    EXPECT_EQ(copy, JSONValue(JSONValue::Array { 1, 2 }));
}

TEST(JSONValue, CompactFormSortsKeysAtEveryDepth)
{
    JSONValue::Object inner;
    inner.insert("z", 1);
    inner.insert("m", nullptr);
    JSONValue::Object outer;
    outer.insert("b", inner);
    outer.insert("a", JSONValue::Array { true, 2.5 });
    const JSONValue v(outer);
    // Both objects were filled in reverse order, "b" before "a" and "z" before "m", so sorting
    // only the outer level would not pass.
    EXPECT_EQ(compact(v), R"({"a":[true,2.5],"b":{"m":null,"z":1}})");
    EXPECT_EQ(compact(v), compact(v));
}

struct StringRow
{
    const char *name;
    friend void PrintTo(const StringRow &row, std::ostream *os) { *os << row.name; }
    QString value;
    QByteArray written;
};

class JSONStringForm : public testing::TestWithParam<StringRow>
{
};

TEST_P(JSONStringForm, EscapesOnlyWhatJSONRequires)
{
    EXPECT_EQ(compact(JSONValue(GetParam().value)), GetParam().written);
    // Reading the written form back must give the same string, so each row tests both directions.
    EXPECT_EQ(JSONValue::parse(GetParam().written), JSONValue(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Rows, JSONStringForm,
    testing::Values(StringRow { "slashes", "Meetings/2026-09/a.md", "\"Meetings/2026-09/a.md\"" },
        StringRow { "lineBreak", "a\nb", "\"a\\nb\"" },
        StringRow { "quoteAndBackslash", "\"\\", "\"\\\"\\\\\"" },
        StringRow { "control", QString(QChar(1)), "\"\\u0001\"" },
        StringRow { "umlautAndEmoji", QStringLiteral("Bücher 📚 „x“"), "\"Bücher 📚 „x“\"" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(JSONValue, PrettyFormIsIndentedAndSorted)
{
    JSONValue::Object o;
    o.insert("b", "c/d");
    o.insert("a", JSONValue::Array { 1 });
    EXPECT_EQ(
        JSONValue(o).prettyPrinted(), QStringLiteral("{\n  \"a\": [\n    1\n  ],\n  \"b\": \"c/d\"\n}"));
}

TEST(JSONValue, UnwritableNumbersNeverReachTheText)
{
    // JSON has no notation for NaN or infinity. One such number, however deeply nested, spoils the
    // whole value: the pretty form falls back to an empty object, and the compact form reports
    // failure by returning nothing.
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity() }) {
        JSONValue::Object o;
        o.insert("x", JSONValue::Array { bad });
        EXPECT_EQ(JSONValue(o).prettyPrinted(), QStringLiteral("{}"));
        EXPECT_FALSE(JSONValue(o).compact().has_value());
    }
}

TEST(JSONValue, LargeIntegersKeepEveryDigit)
{
    EXPECT_EQ(compact(parsed("-9223372036854775808")), "-9223372036854775808");
    // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
    // give 9007199254740992.
    EXPECT_EQ(compact(parsed("9007199254740993")), "9007199254740993");
}

// The text forms are written without nlohmann::json, but must stay byte for byte what its dump
// writes: the wire form and the tools' replies were defined by it.
class JSONWriterMatchesDump : public testing::TestWithParam<const char *>
{
};

TEST_P(JSONWriterMatchesDump, CompactAndPretty)
{
    const auto value = JSONValue::parse(GetParam());
    ASSERT_TRUE(value);
    const nlohmann::json reference = nlohmann::json::parse(GetParam());
    // An indent of -1 asks nlohmann for the compact form, and false leaves non-ASCII characters
    // unescaped, as JSONValue writes them.
    EXPECT_EQ(value->compact()->toStdString(),
        reference.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
    EXPECT_EQ(value->prettyPrinted().toStdString(),
        reference.dump(2, ' ', false, nlohmann::json::error_handler_t::strict));
}

// The numbers include negative zero and the largest and smallest positive doubles, where
// shortest-digit output is most likely to differ. Control characters and 0x7f check where escaping
// begins and ends.
INSTANTIATE_TEST_SUITE_P(Texts, JSONWriterMatchesDump,
    testing::Values(R"({})", R"([])", R"({"a":{},"b":[],"c":[{}],"d":[[]]})",
        R"([1,-2,0,9223372036854775807])",
        R"([0.1,2.5,100.0,-0.0,1e300,1.7976931348623157e308,5e-324,3.14159265358979])",
        R"({"z":null,"y":true,"x":false,"w":"a/b \"q\" \\ \b\f\n\r\t \u0001 \u001f \u007f é €"})",
        // Keys beyond the basic plane sort after its last block, as UTF-8 bytes do.
        R"({"\ud834\udd1e":1,"\ue000":2,"\uffff":3,"a":4,"ä":5})",
        R"({"deep":{"er":{"est":[1,{"k":"v"}]}},"list":["x","y"]})"));

// Deep values, whose indentation runs past the short runs written in one block and past the
// longest run written in one piece.
TEST(JSONWriterMatchesDump, DeepIndentation)
{
    // Each step opens an array and an object, so the nesting is twice the depth: 7 steps indent
    // the innermost member by 28 blanks, 128 steps by 512. The values on either side of 8, 16 and
    // 64 catch errors at the edges of a run.
    for (const int depth : { 7, 8, 15, 16, 64, 65, 128 }) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "[" + std::to_string(i) + ",{\"k\":";
        text += "null";
        for (int i = 0; i < depth; ++i)
            text += "}]";
        const auto value = JSONValue::parse(QByteArray::fromStdString(text));
        ASSERT_TRUE(value) << depth;
        EXPECT_EQ(value->prettyPrinted().toStdString(),
            nlohmann::json::parse(text).dump(2, ' ', false, nlohmann::json::error_handler_t::strict))
            << depth;
    }
}

TEST(JSONValue, ALoneSurrogateBecomesTheReplacementCharacter)
{
    // A QString can hold half a surrogate pair, which has no UTF-8 form. Writing replaces it with
    // U+FFFD, the bytes EF BF BD, although parsing refuses the same thing as an escape.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\n");
    // The literal is split because b is a hexadecimal digit: written in one piece, it would be
    // read as part of the \xBD escape.
    EXPECT_EQ(*JSONValue(lone).compact(),
        "\"a\xEF\xBF\xBD"
        "b\\n\"");
    // Keys follow the same rule as string values, for the replacement and for the escaped line
    // break.
    EXPECT_EQ(*JSONValue(JSONValue::Object { { lone, 1 } }).compact(),
        "{\"a\xEF\xBF\xBD"
        "b\\n\":1}");
}
