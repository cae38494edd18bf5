#include "recording/language/LanguageModelRig.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mirvo {
namespace {

using test::LanguageModelRig;
using test::ScopedEnv;
using test::waitUntil;

// Cuts off the seven characters of "Bearer " without checking them, so "Bearer ABC" gives "ABC". A
// request without the header gives an empty string, which the length and pattern checks in the
// tests then reject.
QString bearerKey(const QJsonObject &request)
{
    return request.value("headers").toObject().value("authorization").toString().mid(7);
}

// A child that has exited keeps its /proc entry until its parent collects it, so this turns true
// only once the process has ended and been reaped. A pid of 0 counts as gone too, because /proc/0
// does not exist.
bool processGone(qint64 pid)
{
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

TEST(LanguageModelServer, StartsOnceAndSendsTheArgumentsAndBodyAsAgreed)
{
    LanguageModelRig rig;
    const QString model = rig.addModel(QStringLiteral("qwen3-4b.gguf"));

    const LanguageModelResult first = rig.ask(QStringLiteral("Summarise"), QStringLiteral("Be brief"), 256);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.reply->text, QStringLiteral("Answer to: Summarise"));
    EXPECT_EQ(first.reply->tokens, 42);
    EXPECT_GT(first.reply->seconds, 0);
    const LanguageModelResult second = rig.ask(QStringLiteral("Again"));
    ASSERT_TRUE(second.ok()) << second.error.toStdString();

    const QList<QJsonObject> starts = rig.logged("start");
    ASSERT_EQ(starts.size(), 1) << "the helper stays running between requests";
    // The whole list is compared, so the order of the arguments counts as well. The port is picked
    // at run time and therefore read back from the client.
    EXPECT_EQ(starts[0].value("arguments").toVariant().toStringList(),
        (QStringList { "-m", model, "--host", "127.0.0.1", "--port", QString::number(rig.model->port()),
            "--ctx-size", "8192", "--jinja" }));
    EXPECT_EQ(rig.model->loadedModel(), QStringLiteral("qwen3-4b.gguf"));

    const QList<QJsonObject> chats = rig.logged("request", "/v1/chat/completions");
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0].value("method").toString(), "POST");
    // The body is compared as exact text, which fixes the order of the keys and puts the system
    // message ahead of the user message.
    EXPECT_EQ(chats[0].value("body").toString(),
        R"({"chat_template_kwargs":{"enable_thinking":false},"max_tokens":256,"messages":[)"
        R"({"content":"Be brief","role":"system"},{"content":"Summarise","role":"user"}],"temperature":0.2})");
    // Without a system prompt the message is left out altogether instead of being sent empty. The
    // 64 is the limit that ask() uses when the caller names none.
    EXPECT_EQ(chats[1].value("body").toString(),
        R"({"chat_template_kwargs":{"enable_thinking":false},"max_tokens":64,"messages":[)"
        R"({"content":"Again","role":"user"}],"temperature":0.2})");
    const QJsonObject headers = chats[0].value("headers").toObject();
    EXPECT_EQ(headers.value("content-type").toString(), "application/json");
    // The key has the form of an upper-case UUID without braces: 32 hexadecimal digits and 4
    // hyphens, the 36 characters that the next test counts on.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(bearerKey(chats[0]))
            .hasMatch())
        << bearerKey(chats[0]).toStdString();
    // The key belongs to the running helper and not to the single request, so both requests carry
    // the same one.
    EXPECT_EQ(bearerKey(chats[1]), bearerKey(chats[0]));
}

// The key reaches the helper through its environment, which only this user can read, never through
// its command line, which every user can.
TEST(LanguageModelServer, KeyIsInTheEnvironmentAndNotOnTheCommandLine)
{
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    const LanguageModelResult result = rig.ask(QStringLiteral("Hello"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString() << " — the stand-in answers 401 to a wrong key";

    const qint64 pid = rig.model->helperProcessId();
    ASSERT_GT(pid, 0);
    const QString key = bearerKey(rig.logged("request", "/v1/chat/completions").value(0));
    // The searches below would say nothing about the key if it had not been read in full from the
    // logged request.
    ASSERT_EQ(key.size(), 36);
    const QByteArray commandLine = test::readFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // Finding the program path first proves that the file was read and belongs to the helper. An
    // empty read would otherwise satisfy both of the negative checks that follow.
    EXPECT_TRUE(commandLine.startsWith(QFile::encodeName(QStringLiteral(MIRVO_LLAMA_STANDIN))));
    EXPECT_FALSE(commandLine.contains(key.toLatin1()));
    EXPECT_FALSE(commandLine.contains("--api-key"));
    const QByteArray environment = test::readFile(QStringLiteral("/proc/%1/environ").arg(pid));
    // Entries in environ are separated by null bytes, so splitting there compares the complete
    // NAME=value entry and not just a part of the text.
    EXPECT_TRUE(environment.split('\0').contains("LLAMA_API_KEY=" + key.toLatin1()));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QStringLiteral("/proc/%1/environ").arg(pid).toLocal8Bit().constData(), &info), 0);
    // The mask 077 keeps the permission bits of group and others. Mode 0400 gives 0 and passes,
    // while 0440 would leave 040 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(LanguageModelServer, TwoRequestsDuringOneStartShareTheHelper)
{
    // The delay keeps the helper unready while the second request comes in, so that request meets
    // a start still in progress.
    ScopedEnv slow("LLAMA_STANDIN_READY_MS", "400");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    std::vector<LanguageModelResult> results;
    // Has to live until both answers are in, because an answer whose context is gone is dropped.
    QObject context;
    // Both calls are made before the event loop runs again, so neither request can have been
    // answered when the second one is placed.
    for (const char *text : { "one", "two" })
        rig.model->generate(rig.config, std::nullopt, QString::fromUtf8(text), 32, &context,
            [&results](const LanguageModelResult &r) { results.push_back(r); });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }, 20000));

    for (const LanguageModelResult &r : results)
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(rig.logged("start").size(), 1);
    const QList<QJsonObject> chats = rig.logged("request", "/v1/chat/completions");
    ASSERT_EQ(chats.size(), 2);
    // Equal process ids show that one helper served both requests, which the count of starts alone
    // does not say.
    EXPECT_EQ(chats[0].value("pid"), chats[1].value("pid"));
    EXPECT_GT(rig.logged("request", "/health").size(), 1) << "polled until ready";
}

TEST(LanguageModelServer, AnotherModelFileRestartsOnANewPortWithANewKey)
{
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("a.gguf"));
    const QString b = rig.addModel(QStringLiteral("b.gguf"));
    rig.config.localModelFile = QStringLiteral("a.gguf");
    ASSERT_TRUE(rig.ask(QStringLiteral("first")).ok());
    // Port and process id have to be noted now, as the client reports those of the new helper
    // after the next request.
    const quint16 firstPort = rig.model->port();
    const qint64 firstPid = rig.model->helperProcessId();

    rig.config.localModelFile = QStringLiteral("b.gguf");
    const LanguageModelResult result = rig.ask(QStringLiteral("second"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    EXPECT_NE(rig.model->port(), firstPort);
    EXPECT_EQ(rig.model->loadedModel(), QStringLiteral("b.gguf"));
    const QList<QJsonObject> starts = rig.logged("start");
    ASSERT_EQ(starts.size(), 2);
    // Position 0 holds "-m", so position 1 is the path of the model that the second helper was
    // started with.
    EXPECT_EQ(starts[1].value("arguments").toArray().at(1).toString(), b);
    const QList<QJsonObject> chats = rig.logged("request", "/v1/chat/completions");
    ASSERT_EQ(chats.size(), 2);
    EXPECT_NE(bearerKey(chats[1]), bearerKey(chats[0]));
    // The old process may still be on its way out when the new one answers, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return processGone(firstPid); })) << "the first helper was ended";
    // Replacing the helper on purpose must not look like a crash, since two crashes switch the
    // model off. Nor may it leave a "Runtime" entry in the log.
    EXPECT_FALSE(rig.model->crashed());
    EXPECT_FALSE(LanguageModelRig::logText().contains("Runtime"));
}

TEST(LanguageModelServer, EndingBeforeReadyTwiceSwitchesTheModelOff)
{
    ScopedEnv exit("LLAMA_STANDIN_EXIT", "3");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    // Connected before the first request so that no change of the reason can be missed.
    QSignalSpy disabled(rig.model.get(), &LanguageModelClient::disabledReasonChanged);
    const QString serverLog = LanguageModelLog::serverLogPath();
    const QString immediately
        = QStringLiteral("llama-server terminated immediately — reason in ") + serverLog;

    EXPECT_EQ(rig.ask(QStringLiteral("one")).error, immediately);
    // One crash is remembered but disables nothing: there is no reason yet and the model stays
    // available, which is what allows the second attempt.
    EXPECT_TRUE(rig.model->crashed());
    EXPECT_EQ(rig.model->disabledReason(), std::nullopt);
    EXPECT_TRUE(rig.model->available(rig.config));
    EXPECT_EQ(LanguageModelRig::withoutDates(LanguageModelRig::logText()),
        QStringLiteral(
            "Mirvo — language model, error\n<date>\nStep:   Runtime\nReason: llama-server terminated "
            "unexpectedly (status 3) — the next request restarts it once\n\nServer output: ")
            + serverLog + QLatin1Char('\n'));
    // What the helper printed before it ended is kept in the server log, the file that the error
    // message points to.
    EXPECT_TRUE(test::readFile(serverLog).contains("stand-in llama-server: loading"));

    EXPECT_EQ(rig.ask(QStringLiteral("two")).error, immediately);
    const QString reason
        = QStringLiteral("Helper crashed twice (status 3) — feature off until the app restarts");
    EXPECT_EQ(rig.model->disabledReason(), reason);
    // One signal after two crashes: the first crash changes no reason and so emits nothing.
    EXPECT_EQ(disabled.count(), 1);
    EXPECT_FALSE(rig.model->available(rig.config));
    EXPECT_EQ(LanguageModelLog::shared().lastFailure(),
        QStringLiteral("Runtime: llama-server terminated again (status 3), feature disabled"));

    // The third request is refused with the stored reason before any process is launched, so the
    // number of starts stays at two.
    EXPECT_EQ(rig.ask(QStringLiteral("three")).error, QStringLiteral("Language model disabled: ") + reason);
    EXPECT_EQ(rig.logged("start").size(), 2) << "a disabled model starts nothing";
}

TEST(LanguageModelServer, AHelperThatNeverGetsReadyIsEndedWithoutCountingACrash)
{
    // Ten minutes, far longer than the client waits here, so the helper cannot become ready by
    // chance.
    ScopedEnv slow("LLAMA_STANDIN_READY_MS", "600000");
    // The 3 keeps the number of readiness polls small, so the client gives up soon although the
    // message still speaks of 90 s.
    LanguageModelRig rig(QStringLiteral(MIRVO_LLAMA_STANDIN), 3);
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    EXPECT_EQ(rig.ask(QStringLiteral("one")).error,
        QStringLiteral("llama-server did not become ready (90 s) — see ")
            + LanguageModelLog::serverLogPath());
    EXPECT_LE(rig.logged("request", "/health").size(), 3);
    const qint64 pid = rig.logged("start").value(0).value("pid").toInteger();
    EXPECT_TRUE(waitUntil([&] { return processGone(pid); }));
    // The client ended this process itself, so it does not count towards the two crashes that
    // disable the model.
    EXPECT_FALSE(rig.model->crashed());
    EXPECT_EQ(rig.model->loadedModel(), std::nullopt);
}

// An end after the helper served: reported, and the next request starts it again; a second end
// switches the model off.
TEST(LanguageModelServer, UnexpectedEndIsReportedAndTheNextRequestRestarts)
{
    ScopedEnv once("LLAMA_STANDIN_EXIT_AFTER", "1");
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    ASSERT_TRUE(rig.ask(QStringLiteral("one")).ok());
    // The answer arrives before the end of the process is noticed, so the crash has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return rig.model->crashed(); }));
    EXPECT_EQ(rig.model->loadedModel(), std::nullopt);
    EXPECT_EQ(LanguageModelLog::shared().lastFailure(),
        QStringLiteral(
            "Runtime: llama-server terminated unexpectedly (status 7) — the next request restarts it once"));

    const LanguageModelResult again = rig.ask(QStringLiteral("two"));
    EXPECT_TRUE(again.ok()) << again.error.toStdString();
    // The crash did not start a helper by itself; the second start belongs to the second request.
    EXPECT_EQ(rig.logged("start").size(), 2);
    // The restarted helper ends the same way: a good run in between does not reset the count.
    EXPECT_TRUE(waitUntil([&] { return rig.model->disabledReason().has_value(); }));
    EXPECT_EQ(rig.model->disabledReason(),
        QStringLiteral("Helper crashed twice (status 7) — feature off until the app restarts"));
}

TEST(LanguageModelServer, StopEndsTheHelperWithoutAReport)
{
    LanguageModelRig rig;
    rig.addModel(QStringLiteral("qwen3-4b.gguf"));
    ASSERT_TRUE(rig.ask(QStringLiteral("one")).ok());
    const qint64 pid = rig.model->helperProcessId();
    ASSERT_GT(pid, 0);
    // Taken after a successful answer, so an unchanged text later shows that stopping added
    // nothing to it.
    const QString report = LanguageModelRig::logText();

    rig.model->stop();
    // The process may need a moment to go away, while the client's own state is checked right
    // afterwards.
    EXPECT_TRUE(waitUntil([&] { return processGone(pid); }));
    EXPECT_EQ(rig.model->helperProcessId(), 0);
    EXPECT_EQ(rig.model->loadedModel(), std::nullopt);
    EXPECT_FALSE(rig.model->crashed());
    EXPECT_EQ(LanguageModelRig::logText(), report);
    EXPECT_EQ(LanguageModelLog::shared().lastFailure(), std::nullopt);
}

// An answer for a caller that has gone is dropped, not delivered to it.
TEST(LanguageModelServer, NoAnswerAfterTheContextIsGone)
{
    LanguageModelRig rig;
    // With the model switched off a request fails without a helper, so the answer depends on the
    // event loop alone.
    rig.config.localModelEnabled = false;
    bool answered = false;
    auto context = std::make_unique<QObject>();
    rig.model->generate(rig.config, std::nullopt, QStringLiteral("x"), 8, context.get(),
        [&answered](const LanguageModelResult &) { answered = true; });
    EXPECT_FALSE(answered) << "never before the call returned";
    // The context goes before the event loop has had a chance to run, so the answer is still
    // undelivered at this point.
    context.reset();
    QObject later;
    bool laterAnswered = false;
    // Serves as a marker: it is asked after the first request, so once its answer is in, the time
    // for the dropped one has passed as well.
    rig.model->generate(rig.config, std::nullopt, QStringLiteral("y"), 8, &later,
        [&laterAnswered](const LanguageModelResult &) { laterAnswered = true; });
    ASSERT_TRUE(waitUntil([&] { return laterAnswered; }));
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace mirvo
