/*
 * Checks how ChatCompletion::read sorts a response body into one of three results: content with a
 * token count, no content, or not JSON. A table of bodies covers the first two, and a separate
 * test covers the parse error.
 */
#include "recording/language/ChatCompletion.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

struct ReadCase
{
    const char *name;
    const char *body;
    const char *text; // nullptr: no content
    // Compared only when text is set.
    qint64 tokens;
};

class ChatReading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ChatReading, ReadsTheFirstChoicesContentAndTheCount)
{
    const ReadCase &c = GetParam();
    const ChatCompletion::Reading reading = ChatCompletion::read(QByteArray(c.body));
    const auto *content = std::get_if<ChatCompletion::Content>(&reading);
    // Null and empty text are different cases: EmptyContent expects "" and must still come back as
    // Content.
    if (!c.text) {
        EXPECT_TRUE(std::holds_alternative<ChatCompletion::NoContent>(reading));
        return;
    }
    // Ends the test on a null pointer, since the lines below dereference it.
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text, QString::fromUtf8(c.text));
    EXPECT_EQ(content->tokens, c.tokens);
}

// The Complete row shows the trimming, from " Hi\n" to "Hi". A count given as a string or as 2.5,
// or a usage that isn't an object, reads as 0 tokens and doesn't cost the content.
INSTANTIATE_TEST_SUITE_P(ChatCompletion, ChatReading,
    testing::Values(
        ReadCase { "Complete",
            R"({"choices":[{"message":{"content":" Hi\n"}}],"usage":{"completion_tokens":5}})", "Hi", 5 },
        ReadCase { "OnlyTheFirstChoice",
            R"({"choices":[{"message":{"content":"a"}},{"message":{"content":"b"}}],"usage":{"completion_tokens":1}})",
            "a", 1 },
        ReadCase { "CountAsText",
            R"({"choices":[{"message":{"content":"a"}}],"usage":{"completion_tokens":"5"}})", "a", 0 },
        ReadCase { "CountNotWhole",
            R"({"choices":[{"message":{"content":"a"}}],"usage":{"completion_tokens":2.5}})", "a", 0 },
        ReadCase { "UsageNotAnObject", R"({"choices":[{"message":{"content":"a"}}],"usage":3})", "a", 0 },
        ReadCase { "EmptyContent", R"({"choices":[{"message":{"content":""}}]})", "", 0 },
        ReadCase { "ContentNotText", R"({"choices":[{"message":{"content":null}}]})", nullptr, 0 },
        ReadCase { "NoMessage", R"({"choices":[{"text":"a"}]})", nullptr, 0 },
        ReadCase { "ChoiceNotAnObject", R"({"choices":["a"]})", nullptr, 0 },
        ReadCase { "ChoicesNotAnArray", R"({"choices":{"message":{"content":"a"}}})", nullptr, 0 },
        ReadCase { "TopLevelArray", R"([{"message":{"content":"a"}}])", nullptr, 0 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ChatCompletion, ABodyThatIsNoJsonSaysWhy)
{
    const ChatCompletion::Reading reading = ChatCompletion::read("<html>busy</html>");
    const auto *error = std::get_if<ChatCompletion::NotJson>(&reading);
    ASSERT_NE(error, nullptr);
    // Asks only for some message, so the test doesn't depend on the parser's wording.
    EXPECT_FALSE(error->message.isEmpty());
}

} // namespace
} // namespace mirvo
