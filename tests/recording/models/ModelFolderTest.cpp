// What the stores read from the models folder, what they delete there, and the names they refuse.
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/LlamaModelStore.h"
#include "recording/models/ModelServer.h"
#include "recording/models/ModelsFolder.h"
#include "recording/models/WhisperModelStore.h"
#include "support/TestEnv.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using mirvo::DiarizationModelStore;
using mirvo::LlamaModelStore;
using mirvo::ModelsFolder;
using mirvo::ModelStore;
using mirvo::WhisperModelStore;

namespace {

// Asking for the directory also creates it if needed, so calling this has an effect on disk.
// Despite the function's name, the folder holds the models of all three stores.
QString modelPath(const QString &name)
{
    return ModelsFolder::whisperModelsDirectory() + '/' + name;
}

struct RefreshCase
{
    const char *name;
    QStringList files; // a trailing "/" makes a folder
    // What each store must report: speech takes .bin, speakers .onnx and language .gguf.
    QSet<QString> speech, speakers, language;
};

class ModelRefresh : public ::testing::TestWithParam<RefreshCase>
{
};

// The files contain just "x", so a store that looked into them for a valid model would fail here.
TEST_P(ModelRefresh, CountsEntriesByTheirExtensionAlone)
{
    const RefreshCase &c = GetParam();
    mirvo::test::TempHome home;
    for (const QString &entry : c.files) {
        // Folders are created to show that the entry's type plays no part in the count.
        if (entry.endsWith('/'))
            QDir().mkpath(modelPath(entry));
        else
            mirvo::test::writeFile(modelPath(entry), "x");
    }
    WhisperModelStore speech;
    DiarizationModelStore speakers;
    LlamaModelStore language;
    // Constructing a store does not read the folder; installed() stays empty until refresh().
    EXPECT_TRUE(speech.installed().isEmpty()) << "a new store has not looked yet";

    speech.refresh();
    speakers.refresh();
    language.refresh();

    EXPECT_EQ(speech.installed(), c.speech);
    EXPECT_EQ(speakers.installed(), c.speakers);
    EXPECT_EQ(language.installed(), c.language);
    EXPECT_TRUE(speech.lastError().isEmpty());
}

// Letter case does not matter, and only the last extension counts, so "ggml-a.bin.part" is no
// model. A name also needs something before the dot: ".bin" is left out.
INSTANTIATE_TEST_SUITE_P(Folders, ModelRefresh,
    ::testing::Values(RefreshCase { "NoFolderYet", {}, {}, {}, {} },
        RefreshCase { "OneKindEach", { "ggml-large-v3-turbo.bin", "nemo_en_titanet_large.onnx", "Qwen.gguf" },
            { "ggml-large-v3-turbo.bin" }, { "nemo_en_titanet_large.onnx" }, { "Qwen.gguf" } },
        RefreshCase { "CapitalsAndHandCopiedNames", { "My Model.BIN", "seg.Onnx", "chat.GGUF" },
            { "My Model.BIN" }, { "seg.Onnx" }, { "chat.GGUF" } },
        RefreshCase { "FoldersCountByTheirName", { "odd.bin/", "sub/", "sub.gguf/" }, { "odd.bin" }, {},
            { "sub.gguf" } },
        RefreshCase { "OtherNamesAreNotModels",
            { "ggml-a.bin.part", "ggml-a.bin.Xy12Zq", "bin", ".bin", "notes.txt", "model.onnx.json" }, {}, {},
            {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ModelFolder, FirstUseCreatesTheFolder)
{
    mirvo::test::TempHome home;
    // Asking the platform for the path does not create the folder, which the next check confirms;
    // whisperModelsDirectory() does. The order matters, as the other way round the folder would
    // exist already.
    const QString expected = mirvo::platform::Paths::modelsDir();
    ASSERT_FALSE(QFileInfo::exists(expected));

    EXPECT_EQ(ModelsFolder::whisperModelsDirectory(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

TEST(ModelFolder, RemoveDeletesAndRefreshes)
{
    mirvo::test::TempHome home;
    mirvo::test::writeFile(modelPath("ggml-a.bin"), "a");
    WhisperModelStore store;
    store.refresh();
    // Set up after refresh(), so the count covers only the signal that remove() causes.
    QSignalSpy changed(&store, &ModelStore::installedChanged);

    store.remove(QStringLiteral("ggml-a.bin"));
    EXPECT_FALSE(QFileInfo::exists(modelPath("ggml-a.bin")));
    EXPECT_TRUE(store.installed().isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // A name that is not there deletes nothing, but the folder is read again.
    mirvo::test::writeFile(modelPath("by-hand.bin"), "b");
    store.remove(QStringLiteral("ggml-gone.bin"));
    // The file was added behind the store's back and was in no earlier listing, so finding it
    // proves a new read of the folder.
    EXPECT_EQ(store.installed(), QSet<QString> { "by-hand.bin" });
}

class UnsafeName : public ::testing::TestWithParam<const char *>
{
};

// Names reach the stores from the configuration file too: none may point outside the folder.
TEST_P(UnsafeName, IsRefusedForRemovingAndDownloading)
{
    const QString name = QString::fromUtf8(GetParam());
    mirvo::test::TempHome home;
    // The place the name would reach if it were simply appended to the folder. For "../x.bin" that
    // is x.bin one level above.
    const QString target = QDir::cleanPath(modelPath(name));
    // A real file has to be there, or a wrongful delete would leave no trace to check.
    mirvo::test::writeFile(target, "keep me");
    mirvo::test::ModelServer server;
    // Differs from "keep me", so an overwritten target would show in the last check.
    server.answer("/x", { 200, "GGUF replaced", mirvo::test::ModelServer::Delivery::whole, {} });
    LlamaModelStore store;
    store.setLoopbackHttpAllowed(true);

    store.remove(name);
    EXPECT_EQ(mirvo::test::readFile(target), "keep me");

    store.download({ .id = QStringLiteral("x"), .file = name, .url = server.url("/x") });
    // Refused within the call, before any request: the message is there without waiting and the
    // server counts no hit.
    EXPECT_EQ(store.lastError(), name + QStringLiteral(": this file name is not allowed"));
    EXPECT_TRUE(store.progress().isEmpty());
    EXPECT_EQ(server.hits("/x"), 0);
    EXPECT_EQ(mirvo::test::readFile(target), "keep me");
}

// The values contain dots and slashes, which test names must not have, so the rows are named by
// their index.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeName, ::testing::Values("../x.bin", "a/b.bin", "../../outside.gguf"),
    [](const auto &row) { return "Row" + std::to_string(row.index); });

struct PublishCase
{
    const char *name;
    // The last value published; empty while nothing has been shown yet.
    std::optional<double> shown;
    double fraction;
    bool published;
};

class ProgressSteps : public ::testing::TestWithParam<PublishCase>
{
};

TEST_P(ProgressSteps, HundredthsAndTheEnd)
{
    const PublishCase &c = GetParam();
    EXPECT_EQ(ModelStore::worthPublishing(c.shown, c.fraction), c.published);
}

// Before the first value the step is measured from zero, so 0.005 is too little and 0.01 enough.
// The computed 0.29 - 0.28 is slightly under 0.01 and must still pass, so a plain comparison with
// 0.01 would fail. From 0.995 to 1.0 is only half a step, but the end must be shown.
INSTANTIATE_TEST_SUITE_P(Rule, ProgressSteps,
    ::testing::Values(PublishCase { "FirstBelowAHundredth", std::nullopt, 0.005, false },
        PublishCase { "FirstAtAHundredth", std::nullopt, 0.01, true },
        PublishCase { "HalfAStepAfterThirty", 0.30, 0.305, false },
        PublishCase { "TwoStepsAfterThirty", 0.30, 0.32, true },
        PublishCase { "OneStepInFloatingPoint", 0.28, 0.29, true },
        PublishCase { "TheEndAlways", 0.995, 1.0, true }, PublishCase { "BackwardsNever", 0.5, 0.2, false }),
    [](const auto &row) { return std::string(row.param.name); });

// Each catalogue row must pass the store's own checks, or its download button would do nothing.
TEST(ModelCatalogs, EveryRowIsASafeHttpsFileOfItsKind)
{
    // Uses EXPECT, so one bad row does not hide the others, and each message names the file or
    // address. The extension must be in small letters here, although reading the folder accepts
    // capitals.
    auto check = [](const QString &file, const QString &address, const QString &extension) {
        EXPECT_TRUE(ModelStore::isAllowedFileName(file)) << file.toStdString();
        EXPECT_TRUE(file.endsWith('.' + extension)) << file.toStdString();
        EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    };
    // Speech files are fetched from the store's base address plus the file name, so a constant is
    // passed where the other catalogues give their url.
    for (const auto &row : WhisperModelStore::catalog())
        check(row.fileName(), "https://", "bin");
    for (const auto &row : DiarizationModelStore::catalog())
        check(row.file, row.url, "onnx");
    for (const auto &row : LlamaModelStore::catalog())
        check(row.file, row.url, "gguf");
    // The order of the catalogue matters: another row put in front breaks this check.
    EXPECT_EQ(WhisperModelStore::catalog().front().fileName(), "ggml-large-v3-turbo.bin");
}

} // namespace
