#include "recording/language/LanguageModelRig.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::LanguageModelRig;
using test::ScopedEnv;

struct FailureCase
{
    const char *name;
    const char *variable;
    const char *value;
    const char *error;
    const char *reason;
    const char *detail;
};

class ReplyFailure : public testing::TestWithParam<FailureCase>
{
};

// A refused or unreadable answer: a short message for the caller, the whole body in the log.
TEST_P(ReplyFailure, ReportsInTheLogAndAnswersWithAMessage)
{
    const FailureCase &c = GetParam();
    // Locals are destroyed in reverse order, so this setting outlasts the rig and its model.
    ScopedEnv mode(c.variable, c.value);
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));

    EXPECT_EQ(rig.ask(QStringLiteral("Hello")).error, QString::fromUtf8(c.error));
    // The whole file is compared, so the report of the helper's start must be gone, replaced by
    // the failure.
    EXPECT_EQ(LanguageModelRig::withoutDates(LanguageModelRig::logText()),
        QStringLiteral("Mirvo — language model, error\n<date>\nStep:   Request\nReason: ")
            + QString::fromUtf8(c.reason) + QStringLiteral("\n\n") + QString::fromUtf8(c.detail)
            + QLatin1Char('\n'));
    EXPECT_EQ(
        LanguageModelLog::shared().lastFailure(), QStringLiteral("Request: ") + QString::fromUtf8(c.reason));
    // A bad answer must not be taken for a crash of the helper.
    EXPECT_FALSE(rig.model->crashed());
}

INSTANTIATE_TEST_SUITE_P(LanguageModelReply, ReplyFailure,
    testing::Values(FailureCase { "Status500", "LLAMA_STANDIN_STATUS", "500",
                        "Language model: request failed (details in the log)",
                        "Server responded with status 500", R"({"error":"stand-in failure"})" },
        FailureCase { "EmptyChoices", "LLAMA_STANDIN_REPLY", "empty-choices",
            "Language model: response not readable (details in the log)", "Response not readable",
            R"({"choices":[],"usage":{"completion_tokens":42,"prompt_tokens":7}})" }),
    [](const auto &row) { return std::string(row.param.name); });

// A request that never got an answer says what the transport says and leaves the log alone.
TEST(LanguageModelReply, HangUpPassesTheTransportErrorWithoutAReport)
{
    ScopedEnv mode("LLAMA_STANDIN_STATUS", "0");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    const QString error = rig.ask(QStringLiteral("Hello")).error;
    EXPECT_FALSE(error.isEmpty());
    // The wording belongs to the transport, so the test only rules out the prefix that the
    // messages in the table above carry.
    EXPECT_FALSE(error.startsWith(QStringLiteral("Language model"))) << error.toStdString();
    EXPECT_EQ(LanguageModelLog::shared().lastFailure(), std::nullopt);
    EXPECT_TRUE(LanguageModelRig::logText().contains(QStringLiteral("Helper started")))
        << "the start's report stays";
}

TEST(LanguageModelReply, TextIsTrimmedAndTheRunSummarised)
{
    ScopedEnv text("LLAMA_STANDIN_TEXT", "\n  ## Minutes\n- one\n \n");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    QStringList runs;
    // Connected before the request because ask also starts the helper, whose line would otherwise
    // be missed. A run is kept only if it differs from the last one kept, so repeated signals for
    // the same run count once.
    QObject::connect(&LanguageModelLog::shared(), &LanguageModelLog::changed, rig.model.get(), [&runs] {
        if (const auto &run = LanguageModelLog::shared().lastRun();
            run && (runs.isEmpty() || runs.last() != *run))
            runs.append(*run);
    });

    const LanguageModelResult result = rig.ask(QStringLiteral("Hello"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.reply->text, QStringLiteral("## Minutes\n- one"));

    // One entry is for the helper's start and one for the request; stopping here also protects the
    // indexing below.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Helper started, model qwen3-4b\\.gguf loaded in \\d+\\.\\d s "
                                          "\\(port %1\\)$")
                               .arg(rig.model->port()))
            .match(runs[0])
            .hasMatch())
        << runs[0].toStdString();
    const QString summary = runs[1];
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^Model qwen3-4b\\.gguf — 42 tokens in \\d+\\.\\d\\d s \\(\\d+\\.\\d tokens/s\\)$"))
                    .match(summary)
                    .hasMatch())
        << summary.toStdString();
    // The file holds just the latest run, so the start's line has been replaced by the summary.
    EXPECT_EQ(LanguageModelRig::withoutDates(LanguageModelRig::logText()),
        QStringLiteral("Mirvo — language model\n<date>\n") + summary + QLatin1Char('\n'));
}

TEST(LanguageModelReply, WithoutUsageTheTokensAreZero)
{
    ScopedEnv mode("LLAMA_STANDIN_REPLY", "no-usage");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    const LanguageModelResult result = rig.ask(QStringLiteral("Hello"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // A missing count is no failure: it reads as 0, which also makes the rate in the summary 0.0.
    EXPECT_EQ(result.reply->tokens, 0);
    EXPECT_TRUE(
        LanguageModelLog::shared().lastRun().value_or(QString()).endsWith(QStringLiteral("(0.0 tokens/s)")))
        << LanguageModelLog::shared().lastRun().value_or(QString()).toStdString();
}

} // namespace
} // namespace mirvo
