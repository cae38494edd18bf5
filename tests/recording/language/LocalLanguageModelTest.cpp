/*
 * Checks what is decided before a helper is started: whether the model can be used at all, which
 * model file is taken and which port is free. Tables of named cases cover the first two, and each
 * case name becomes the name of its test. Availability goes through the client and also sends a
 * request, Preference needs only a folder with files, and Choice asks the client for its model
 * without sending anything.
 */
#include "recording/language/LanguageModelRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::LanguageModelRig;

// The first two give the client an explicit program path. The last two leave that path empty,
// which makes it search PATH.
enum class Helper { StandIn, Missing, OnPath, NotOnPath };

struct AvailabilityCase
{
    const char *name;
    // Without a value the model is off, just as with false; only an explicit true turns it on.
    std::optional<bool> enabled;
    Helper helper;
    bool model;
    const char *error; // what a request answers; empty: a reply
};

class Availability : public testing::TestWithParam<AvailabilityCase>
{
};

// `available` and a request agree: what keeps the one false makes the other fail with its message.
TEST_P(Availability, AvailableAndRequestAgree)
{
    const AvailabilityCase &c = GetParam();
    QString helper = QStringLiteral(MIRVO_LLAMA_STANDIN);
    if (c.helper == Helper::Missing)
        helper = QStringLiteral("/nonexistent/llama-server");
    // An empty program path stands for "not configured" and sends the client to PATH.
    if (c.helper == Helper::OnPath || c.helper == Helper::NotOnPath)
        helper.clear();
    LanguageModelRig rig(helper);
    // Only a helper on this PATH may be found; the stand-in gets there as a link.
    const QString bin = rig.home().filePath(QStringLiteral("bin"));
    // The folder is needed in every case: linking does not create it, and without the link it
    // serves as an empty PATH.
    QDir().mkpath(bin);
    if (c.helper == Helper::OnPath) {
        ASSERT_TRUE(QFile::link(QStringLiteral(MIRVO_LLAMA_STANDIN), bin + QStringLiteral("/llama-server")));
    }
    // Replaces PATH instead of extending it, so a llama-server installed on the machine cannot be
    // found by accident. It has to be in place before the client looks for the helper below.
    test::ScopedEnv path("PATH", QFile::encodeName(bin));
    rig.config.localModelEnabled = c.enabled;
    if (c.model)
        rig.addModel(QStringLiteral("qwen3-4b.gguf"));

    // The expected message also decides availability: "" means available and a reply, any other
    // text means unavailable and that very error.
    EXPECT_EQ(rig.model->available(rig.config), QByteArray(c.error).isEmpty());
    const LanguageModelResult result = rig.ask(QStringLiteral("Hello"));
    EXPECT_EQ(result.error, QString::fromUtf8(c.error));
    EXPECT_EQ(result.ok(), QByteArray(c.error).isEmpty());
    if (c.helper == Helper::OnPath) {
        // The client reports the link it found on PATH and not the file behind it.
        EXPECT_EQ(rig.model->helperProgram(), bin + QStringLiteral("/llama-server"));
    }
}

// Each failing row lacks exactly one condition and has the others met, so its message can be
// traced to that one. Which message wins when several conditions fail is not fixed here.
INSTANTIATE_TEST_SUITE_P(LocalLanguageModel, Availability,
    testing::Values(AvailabilityCase { "SwitchAbsent", std::nullopt, Helper::StandIn, true,
                        "Language model turned off in Settings" },
        AvailabilityCase {
            "SwitchFalse", false, Helper::StandIn, true, "Language model turned off in Settings" },
        AvailabilityCase { "SwitchTrue", true, Helper::StandIn, true, "" },
        AvailabilityCase { "HelperFoundOnPath", true, Helper::OnPath, true, "" },
        AvailabilityCase { "HelperMissing", true, Helper::Missing, true,
            "llama-server is missing — install it into libexec/mirvo beside the program or on PATH" },
        AvailabilityCase { "HelperNowhereOnPath", true, Helper::NotOnPath, true,
            "llama-server is missing — install it into libexec/mirvo beside the program or on PATH" },
        AvailabilityCase {
            "NoModel", true, Helper::StandIn, false, "No language model loaded — Settings → AI Connection" }),
    [](const auto &row) { return std::string(row.param.name); });

struct PreferenceCase
{
    const char *name;
    // Created in this order; the rows list names out of alphabetical order so that creation order
    // cannot pass for sorting.
    std::vector<const char *> files;
    const char *expected; // empty: no model
};

class Preference : public testing::TestWithParam<PreferenceCase>
{
};

TEST_P(Preference, ChoosesByWordThenByName)
{
    const PreferenceCase &c = GetParam();
    test::TempHome home;
    QDir().mkpath(home.filePath("models"));
    // All files get the same content, so only their names can make a difference.
    for (const char *file : c.files)
        home.write(QStringLiteral("models/") + QString::fromUtf8(file), "GGUF");
    const std::optional<QString> chosen = LocalLanguageModel::preferredModel(home.filePath("models"));
    if (QByteArray(c.expected).isEmpty())
        EXPECT_EQ(chosen, std::nullopt);
    else
        EXPECT_EQ(chosen, home.filePath(QStringLiteral("models/") + QString::fromUtf8(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(LocalLanguageModel, Preference,
    testing::Values(
        PreferenceCase { "EarlierWordWinsOverSortOrder",
            { "b.gguf", "a-qwen3-1.7b.GGUF", "z-4b-instruct-2507.gguf" }, "z-4b-instruct-2507.gguf" },
        PreferenceCase { "QuantisedInstructFirst",
            { "a-4b-instruct-2507.gguf", "b-4B-Instruct-2507-Q8_0.gguf" }, "b-4B-Instruct-2507-Q8_0.gguf" },
        PreferenceCase { "FirstByNameWithoutWords", { "b.gguf", "a.gguf" }, "a.gguf" },
        PreferenceCase {
            "OtherExtensionsNeverChosen", { "qwen3-4b.bin", "qwen3-4b.gguf.part", "c.gguf" }, "c.gguf" },
        PreferenceCase { "NoGgufNoModel", { "qwen3-4b.bin", "readme.txt" }, "" },
        PreferenceCase { "EmptyFolder", {}, "" }),
    [](const auto &row) { return std::string(row.param.name); });

struct ChoiceCase
{
    const char *name;
    // An empty string and no value are separate rows, but both lead to the preferred model.
    std::optional<QString> configured;
    const char *expected; // relative to the models folder
};

class Choice : public testing::TestWithParam<ChoiceCase>
{
};

// A configured name counts only as a file of the models folder; anything else falls back to the
// preferred model instead of reaching outside.
TEST_P(Choice, ConfiguredFileOrPreferred)
{
    const ChoiceCase &c = GetParam();
    LanguageModelRig rig;
    // This one wins by preference, so a fallback can be told apart from the configured mine.gguf.
    rig.addModel(QStringLiteral("a-qwen3-4b.gguf"));
    rig.addModel(QStringLiteral("mine.gguf"));
    // This file and outside.gguf really exist, so their rows show that the location is refused and
    // not merely that the file is absent.
    rig.addModel(QStringLiteral("sub/inner.gguf"));
    rig.home().write(QStringLiteral("outside.gguf"), "GGUF");
    rig.config.localModelFile = c.configured;
    EXPECT_EQ(rig.model->activeModel(rig.config),
        rig.home().filePath(QStringLiteral("models/") + QString::fromUtf8(c.expected)));
}

// Only a plain name inside the models folder is accepted. "../outside.gguf" would lead to an
// existing file one level up, yet the result is a-qwen3-4b.gguf, the same as for a name that does
// not exist.
INSTANTIATE_TEST_SUITE_P(LocalLanguageModel, Choice,
    testing::Values(ChoiceCase { "ConfiguredFileExists", QStringLiteral("mine.gguf"), "mine.gguf" },
        ChoiceCase { "ConfiguredFileMissing", QStringLiteral("gone.gguf"), "a-qwen3-4b.gguf" },
        ChoiceCase { "ConfiguredEmpty", QString(), "a-qwen3-4b.gguf" },
        ChoiceCase { "NothingConfigured", std::nullopt, "a-qwen3-4b.gguf" },
        ChoiceCase { "ParentFolderRefused", QStringLiteral("../outside.gguf"), "a-qwen3-4b.gguf" },
        ChoiceCase { "SubfolderRefused", QStringLiteral("sub/inner.gguf"), "a-qwen3-4b.gguf" },
        ChoiceCase { "AbsolutePathRefused", QStringLiteral("/etc/hostname"), "a-qwen3-4b.gguf" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LocalLanguageModel, FreePortIsOnLoopbackAndBindable)
{
    const std::optional<quint16> port = LocalLanguageModel::freePort();
    ASSERT_TRUE(port.has_value());
    QTcpServer server;
    // Listening succeeds only if freePort has released the port before returning it. The helper
    // has to bind the same number later.
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, *port)) << server.errorString().toStdString();
}

} // namespace
} // namespace mirvo
