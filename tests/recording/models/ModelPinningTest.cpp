// What makes a downloaded model file whole before it is installed: the transport's own account of
// its end (an announced length met, a chunked answer ended), or else the size the catalogue pins; a
// length no model of the kind can have; a pace below 64 KiB per window; and the signature each kind
// of model file begins with. Whatever is refused leaves the folder as it was.
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/LlamaModelStore.h"
#include "recording/models/ModelServer.h"
#include "recording/models/ModelsFolder.h"
#include "recording/models/WhisperModelStore.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using mirvo::DiarizationModelStore;
using mirvo::LlamaModelStore;
using mirvo::ModelsFolder;
using mirvo::ModelStore;
using mirvo::WhisperModelStore;
using mirvo::test::ModelServer;
using Delivery = mirvo::test::ModelServer::Delivery;

namespace {

// Held in 64 bits because 5 * kGiB, 5368709120, no longer fits a 32-bit int.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// A body of 256 KiB after the given first bytes.
QByteArray modelAfter(const QByteArray &signature)
{
    QByteArray bytes = signature;
    // Each piece is a different number, so a lost or swapped block would show when the file is
    // compared. The loop runs past the goal by part of its last piece, and the cut below brings
    // the body to exactly 262144 bytes, the figure the expected errors quote.
    for (int i = 0; bytes.size() < 256 * 1024; ++i)
        bytes += QByteArray::number(i * 7919) + ' ';
    return bytes.left(256 * 1024);
}

// Hidden and system entries count too, so a partial file under a dot name or a broken link cannot
// go unseen. A folder that does not exist gives an empty list, the same as an empty one.
QStringList folderEntries()
{
    return QDir(ModelsFolder::whisperModelsDirectory())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString folderFile(const QString &name)
{
    return ModelsFolder::whisperModelsDirectory() + '/' + name;
}

struct EndCase
{
    const char *name;
    Delivery delivery;
    bool pinned; // the catalogue row knows the size
    qint64 announced; // a length the head announces instead of the body's; -1 for the body's
    bool lands;
    // The whole message including the file name; empty when the file lands.
    QString error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// the struct's bytes.
void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModelEndTest : public ::testing::TestWithParam<EndCase>
{
};

// Each case is one download from the loopback server. When the store's progress is empty the
// download has ended, well or badly, and only then are the error and the folder looked at.
TEST_P(ModelEndTest, InstallsOnlyAFileKnownToBeWhole)
{
    const EndCase &c = GetParam();
    // Declared before the server and the store, so it is destroyed after both.
    mirvo::test::TempHome home;
    const QByteArray body = modelAfter("lmgg");
    ModelServer server;
    // The server uses the last value only when it is 0 or more; with -1 it announces the body's
    // own size. The closing and chunked deliveries send no length at all.
    server.answer("/m/ggml-t.bin", { 200, body, c.delivery, {}, c.announced });
    WhisperModelStore store;
    store.setLoopbackHttpAllowed(true);
    // Short enough for the dripping case to fail within the 5 s wait: at one byte every 20 ms
    // about 15 bytes arrive in a window, far below 64 KiB.
    store.setPaceWindow(300ms);
    store.setBaseAddress(server.url(QStringLiteral("/m/")));
    WhisperModelStore::Model row { .id = QStringLiteral("t"), .name = QStringLiteral("Test") };
    // Unpinned rows leave the size unset, so only what the transport says about its end can vouch
    // for the file.
    if (c.pinned)
        row.bytes = body.size();

    store.download(row);
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return store.progress().isEmpty(); }, 5000))
        << "the download did not end";

    EXPECT_EQ(store.lastError().toStdString(), c.error.toStdString());
    EXPECT_EQ(folderEntries(), c.lands ? QStringList { "ggml-t.bin" } : QStringList {})
        << "nothing partial is kept";
    // The file is read only where it should exist. Comparing all its bytes also catches a body of
    // the right length with wrong content.
    if (c.lands) {
        EXPECT_EQ(mirvo::test::readFile(folderFile("ggml-t.bin")), body);
    }
}

// Shared by the full and the halved body: both end with a closed connection and no length, so the
// client cannot tell them apart and must refuse both.
const QString noLength = QStringLiteral(
    "ggml-t.bin: the server did not announce the file's length, so it cannot be known to be complete");

// The cut cases send half of 262144 bytes, hence 131072 in the message. The headOnly cases send no
// body and keep the connection open, so their size errors must come from the announced length
// alone: 5 GiB against the 4 GiB limit, 524288 against the pinned 262144.
INSTANTIATE_TEST_SUITE_P(Ends, ModelEndTest,
    ::testing::Values(
        EndCase { "EndedByClosingWithoutPinnedSize", Delivery::closing, false, -1, false, noLength },
        EndCase { "CutByClosingWithoutPinnedSize", Delivery::closingCut, false, -1, false, noLength },
        EndCase { "EndedByClosingWithPinnedSize", Delivery::closing, true, -1, true, {} },
        EndCase { "CutByClosingWithPinnedSize", Delivery::closingCut, true, -1, false,
            QStringLiteral("ggml-t.bin: the download has 131072 bytes, expected 262144") },
        EndCase { "ChunkedAndEnded", Delivery::chunked, false, -1, true, {} },
        EndCase { "Dripping", Delivery::drip, false, -1, false,
            QStringLiteral("ggml-t.bin: the server sends too slowly (less than 64 KiB in 1 s)") },
        EndCase { "AnnouncesMoreThanAModelCanBe", Delivery::headOnly, false, 5 * kGiB, false,
            QStringLiteral("ggml-t.bin: the file is larger than 4 GiB") },
        EndCase { "AnnouncesMoreThanPinned", Delivery::headOnly, true, 512 * 1024, false,
            QStringLiteral("ggml-t.bin: the download has 524288 bytes, expected 262144") }),
    [](const auto &row) { return std::string(row.param.name); });

enum class Kind { speech, language, speaker };

struct SignatureCase
{
    const char *name;
    Kind kind;
    QByteArray start; // the body's first bytes
    Delivery delivery;
    QString error; // empty when the file lands
    bool alone = false; // the body is the first bytes alone
};

void PrintTo(const SignatureCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModelSignatureTest : public ::testing::TestWithParam<SignatureCase>
{
};

// The speech store builds its address from the base address and the model's id, while the other
// two take file name and URL from the row. All three put their file in the folder that
// folderEntries lists, so the checks at the end are shared.
TEST_P(ModelSignatureTest, AFileLandsOnlyWithItsKindsSignature)
{
    const SignatureCase &c = GetParam();
    mirvo::test::TempHome home;
    // With "lm" alone the announced length of 2 is met, so nothing but the incomplete signature
    // can refuse the file.
    const QByteArray body = c.alone ? c.start : modelAfter(c.start);
    ModelServer server;
    WhisperModelStore speech;
    LlamaModelStore language;
    DiarizationModelStore speaker;
    // Set by each branch of the switch; the wait and the checks below reach the chosen store
    // through it.
    ModelStore *store = nullptr;
    QString file;
    switch (c.kind) {
    case Kind::speech:
        file = QStringLiteral("ggml-t.bin");
        // Registered before the download begins, because the server answers 404 for a path it does
        // not know.
        server.answer("/m/" + file.toUtf8(), { 200, body, c.delivery, {} });
        speech.setBaseAddress(server.url(QStringLiteral("/m/")));
        speech.setLoopbackHttpAllowed(true);
        speech.download({ .id = QStringLiteral("t"), .name = QStringLiteral("T") });
        store = &speech;
        break;
    case Kind::language:
        file = QStringLiteral("q.gguf");
        server.answer("/m/" + file.toUtf8(), { 200, body, c.delivery, {} });
        language.setLoopbackHttpAllowed(true);
        language.download({ .id = QStringLiteral("q"),
            .name = QStringLiteral("Q"),
            .file = file,
            .url = server.url("/m/" + file) });
        store = &language;
        break;
    case Kind::speaker:
        file = QStringLiteral("s.onnx");
        server.answer("/m/" + file.toUtf8(), { 200, body, c.delivery, {} });
        speaker.setLoopbackHttpAllowed(true);
        speaker.download({ .id = QStringLiteral("s"),
            .name = QStringLiteral("S"),
            .file = file,
            .url = server.url("/m/" + file) });
        store = &speaker;
        break;
    }
    // A half-sent answer that then falls silent ends at once when its first bytes are wrong, long
    // before the pace window of 30 s would end it.
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return store->progress().isEmpty(); }, 5000))
        << "the download did not end";

    // The rows hold the bare reason and the file name is put in front here, as in "s.onnx: the
    // download is not a model file of type ONNX".
    EXPECT_EQ(
        store->lastError().toStdString(), c.error.isEmpty() ? "" : (file + ": " + c.error).toStdString());
    EXPECT_EQ(folderEntries(), c.error.isEmpty() ? QStringList { file } : QStringList {});
}

const QString notGgml = QStringLiteral("the download is not a model file of type GGML");

// A signature that is right for one kind is refused by the store of another, so GGUF fails as a
// speech model and lands as a language model. The chunked row ends properly and is still refused:
// a complete transfer does not excuse a wrong start.
INSTANTIATE_TEST_SUITE_P(Kinds, ModelSignatureTest,
    ::testing::Values(SignatureCase { "Ggml", Kind::speech, "lmgg", Delivery::whole, {} },
        SignatureCase { "GgufAsSpeechModel", Kind::speech, "GGUF", Delivery::whole, notGgml },
        SignatureCase { "HtmlPageAsSpeechModel", Kind::speech, "<!DOCTYPE html>", Delivery::whole, notGgml },
        SignatureCase { "TooShort", Kind::speech, "lm", Delivery::whole, notGgml, true },
        SignatureCase { "WrongStartThenSilence", Kind::speech, "<html>", Delivery::stalled, notGgml },
        SignatureCase { "Gguf", Kind::language, "GGUF", Delivery::whole, {} },
        SignatureCase { "GgmlAsLanguageModel", Kind::language, "lmgg", Delivery::chunked,
            QStringLiteral("the download is not a model file of type GGUF") },
        SignatureCase {
            "Onnx", Kind::speaker, QByteArray("\x08\x07\x12\x07pytorch", 11), Delivery::whole, {} },
        SignatureCase { "JsonAsSpeakerModel", Kind::speaker, "{\"error\":1}", Delivery::whole,
            QStringLiteral("the download is not a model file of type ONNX") }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
