// Model downloads against a loopback server: each way a transfer can go, the file lands whole or
// not at all, nothing temporary stays behind, and progress and the error line say what happened.
#include "recording/models/LlamaModelStore.h"
#include "recording/models/ModelServer.h"
#include "recording/models/ModelsFolder.h"
#include "recording/models/WhisperModelStore.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using mirvo::LlamaModelStore;
using mirvo::ModelsFolder;
using mirvo::ModelStore;
using mirvo::WhisperModelStore;
using mirvo::test::ModelServer;
using Delivery = mirvo::test::ModelServer::Delivery;

namespace {

// The name a speech row with id "t" gets: "ggml-", the id, then ".bin".
const QString fileName = QStringLiteral("ggml-t.bin");
// Lies in the folder before a transfer starts. Its content differs from modelBytes(), so reading
// the file afterwards tells whether it was replaced.
const QByteArray oldModel = "the model that worked yesterday";

// A speech model's signature, then numbers: 256 KiB.
QByteArray modelBytes()
{
    QByteArray bytes = "lmgg";
    // The numbers grow instead of repeating, so a lost, doubled or swapped piece changes the
    // content.
    for (int i = 0; bytes.size() < 256 * 1024; ++i)
        bytes += QByteArray::number(i * 7919) + ' ';
    // The loop stops after the number that reaches the size and may overshoot by a few bytes; the
    // cut makes it exactly 262144, which the size messages below rely on.
    return bytes.left(256 * 1024);
}

// Hidden and system entries are listed as well, so a temporary file with a leading dot would be
// noticed.
QStringList folderEntries()
{
    return QDir(ModelsFolder::whisperModelsDirectory())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Every fraction the store published for the file, in order.
class ProgressLog
{
public:
    // The store is held by reference and must outlive the log. The test declares the log after the
    // store, so the log goes first.
    explicit ProgressLog(ModelStore &store, const QString &file)
    {
        // With m_context as the receiver, the connection ends together with the log and the lambda
        // cannot run on a destroyed object.
        QObject::connect(&store, &ModelStore::progressChanged, &m_context, [this, &store, file] {
            // The signal carries no value and also comes when the entry is taken away at the end
            // of a transfer. Without this check, value() would then add a false 0.0.
            if (store.progress().contains(file))
                m_values.push_back(store.progress().value(file));
        });
    }
    const std::vector<double> &values() const { return m_values; }

private:
    QObject m_context;
    std::vector<double> m_values;
};

// What the progress log must hold: a last value of 1.0, a single 0.0, or anything that keeps the
// general step rules because the point of failure varies.
enum class Shown { toTheEnd, nothingPastZero, whateverArrived };
// What the catalogue row claims about the file in advance. A row without a pin accepts whatever
// size and content arrive.
enum class Pin { none, rightSize, rightSizeAndHash, sizeOneMore, sizeTooSmall, wrongHash };

struct TransferCase
{
    const char *name;
    int status;
    Delivery delivery;
    QByteArray redirectTo; // path on the server, or a whole address
    Pin pin;
    // True if the new content must replace the old file; otherwise the old file must still be
    // there unchanged.
    bool lands;
    QString error; // exact; a trailing "*" matches any rest
    Shown shown;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TransferCase.
// Without it, a failure would print the row as raw bytes.
void PrintTo(const TransferCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModelTransfer : public ::testing::TestWithParam<TransferCase>
{
};

// Each row starts from an installed old file, runs one transfer to its end, and then checks the
// file, the folder, the error line and the progress values.
TEST_P(ModelTransfer, LandsWholeOrNotAtAll)
{
    const TransferCase &c = GetParam();
    // Created before the first path is asked for, so that the models folder lies in the temporary
    // home.
    mirvo::test::TempHome home;
    mirvo::test::writeFile(ModelsFolder::whisperModelsDirectory() + '/' + fileName, oldModel);
    const QByteArray body = modelBytes();

    ModelServer server;
    // Without a redirect the first address delivers the file itself. Otherwise it only points on,
    // and the row's delivery applies to the second address.
    if (c.redirectTo.isEmpty()) {
        server.answer("/m/" + fileName.toUtf8(), { c.status, body, c.delivery, {} });
    } else {
        // A path gets this server's own address in front, which is known only at run time. A whole
        // address is passed on as it is, to lead away from loopback.
        const QByteArray target
            = c.redirectTo.startsWith('/') ? server.url(c.redirectTo).toUtf8() : c.redirectTo;
        server.answer("/m/" + fileName.toUtf8(),
            { c.status, "moved", Delivery::whole, "Location: " + target + "\r\n" });
        server.answer("/elsewhere/" + fileName.toUtf8(), { 200, body, c.delivery, {} });
    }

    WhisperModelStore store;
    // The test server speaks plain http, which the store refuses without this permission.
    store.setLoopbackHttpAllowed(true);
    store.setPaceWindow(500ms);
    store.setBaseAddress(server.url(QStringLiteral("/m/")));
    // bytes and sha256 stay unset here, which means unchecked; the switch below fills in what the
    // row pins.
    WhisperModelStore::Model row { .id = QStringLiteral("t"), .name = QStringLiteral("Test") };
    const QByteArray sha = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    switch (c.pin) {
    case Pin::none:
        break;
    case Pin::rightSize:
        row.bytes = body.size();
        break;
    case Pin::rightSizeAndHash:
        row.bytes = body.size(), row.sha256 = sha;
        break;
    case Pin::sizeOneMore:
        // 262145 against the 262144 bytes sent: a complete answer that is one byte short of the
        // pin.
        row.bytes = body.size() + 1;
        break;
    case Pin::sizeTooSmall:
        // 65536, a quarter of the body. The row's message ends in a star because the count reached
        // is not fixed.
        row.bytes = body.size() / 4;
        break;
    case Pin::wrongHash:
        // A well-formed checksum of other content. The size stays unpinned, so only the checksum
        // can fail.
        row.sha256 = QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex();
        break;
    }
    // A new store knows no files until it looks. This makes the old file count as installed before
    // the transfer, which the check on installed() below builds on.
    store.refresh();
    // Connected before download(), so the first value of 0.0 is not missed.
    ProgressLog log(store, fileName);

    store.download(row);
    // The task is listed as soon as download() returns. If nothing had started, progress() would
    // be empty already and the wait below would end at once.
    ASSERT_EQ(store.tasks(), QStringList { fileName });
    // The entry disappears on success and on failure alike, so an empty map marks the end of
    // either.
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return store.progress().isEmpty(); }));

    EXPECT_EQ(mirvo::test::readFile(ModelsFolder::whisperModelsDirectory() + '/' + fileName),
        c.lands ? body : oldModel);
    EXPECT_EQ(folderEntries(), QStringList { fileName }) << "nothing temporary stays";
    EXPECT_TRUE(store.tasks().isEmpty());
    // The star is cut off for the comparison. Since c.error still counts it, the message must run
    // at least two characters past the prefix.
    if (c.error.endsWith('*')) {
        EXPECT_TRUE(
            store.lastError().startsWith(c.error.chopped(1)) && store.lastError().size() > c.error.size())
            << store.lastError().toStdString();
    } else {
        EXPECT_EQ(store.lastError().toStdString(), c.error.toStdString());
    }
    EXPECT_TRUE(store.installed().contains(fileName)) << "the old file or the new one";

    const std::vector<double> &shown = log.values();
    ASSERT_FALSE(shown.empty());
    // Zero is published at the start, before anything has arrived; this holds for the failing rows
    // too.
    EXPECT_EQ(shown.front(), 0.0);
    // Values must rise by about a hundredth, and only the step to 1.0 may be shorter. The bound is
    // 0.0099 because 0.29 - 0.28 comes out slightly below 0.01 in floating point.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] >= 1.0 || shown[i] - shown[i - 1] > 0.0099)
            << shown[i - 1] << " then " << shown[i];
    // One value for each hundredth from 0.00 to 1.00 makes 101; the bound leaves room for one
    // more.
    EXPECT_LE(shown.size(), 102u);
    if (c.shown == Shown::toTheEnd) {
        EXPECT_EQ(shown.back(), 1.0);
    } else if (c.shown == Shown::nothingPastZero) {
        EXPECT_EQ(shown, std::vector<double> { 0.0 });
    }
}

const QString withStatus404 = QStringLiteral("ggml-t.bin: server responded with status 404");
// Used for an answer whose announced length was not reached.
const QString closedEarly
    = QStringLiteral("ggml-t.bin: the server closed the connection before the file was complete");

// Without a length or a pinned size there is no total to divide by, so the chunked row stays at
// 0.0 although it succeeds. NotFound sends the full body too, but the bytes of an error answer
// must not count as progress. The loopback permission does not extend to plain http on another
// host, so that redirect is refused.
INSTANTIATE_TEST_SUITE_P(Deliveries, ModelTransfer,
    ::testing::Values(
        TransferCase { "WithLength", 200, Delivery::whole, {}, Pin::none, true, {}, Shown::toTheEnd },
        TransferCase {
            "ChunkedWithoutLength", 200, Delivery::chunked, {}, Pin::none, true, {}, Shown::nothingPastZero },
        TransferCase { "Slow", 200, Delivery::slow, {}, Pin::none, true, {}, Shown::toTheEnd },
        TransferCase {
            "NotFound", 404, Delivery::whole, {}, Pin::none, false, withStatus404, Shown::nothingPastZero },
        TransferCase { "RedirectOnLoopback", 302, Delivery::whole, "/elsewhere/ggml-t.bin", Pin::none, true,
            {}, Shown::toTheEnd },
        TransferCase { "RedirectToPlainHttpElsewhere", 302, Delivery::whole, "http://example.com/ggml-t.bin",
            Pin::none, false,
            QStringLiteral("ggml-t.bin: refused to follow a redirect to http://example.com/ggml-t.bin"),
            Shown::nothingPastZero },
        TransferCase {
            "CutOffMidBody", 200, Delivery::cut, {}, Pin::none, false, closedEarly, Shown::whateverArrived },
        // Qt Network 6.4 at times asks again by itself when a chunked answer breaks off and then
        // takes the broken second answer for complete; without a length only the pinned size
        // tells. Which of the two messages comes depends on that timing.
        TransferCase { "ChunkedCutOffWithPinnedSize", 200, Delivery::chunkedCut, {}, Pin::rightSize, false,
            QStringLiteral("ggml-t.bin: *"), Shown::whateverArrived },
        TransferCase { "StalledPastTimeout", 200, Delivery::stalled, {}, Pin::none, false,
            QStringLiteral("ggml-t.bin: the server stopped sending (nothing for 1 s)"),
            Shown::whateverArrived },
        TransferCase {
            "PinnedAndMatching", 200, Delivery::slow, {}, Pin::rightSizeAndHash, true, {}, Shown::toTheEnd },
        TransferCase { "ShorterThanPinned", 200, Delivery::whole, {}, Pin::sizeOneMore, false,
            QStringLiteral("ggml-t.bin: the download has 262144 bytes, expected 262145"),
            Shown::whateverArrived },
        TransferCase { "LongerThanPinned", 200, Delivery::slow, {}, Pin::sizeTooSmall, false,
            QStringLiteral("ggml-t.bin: the download has *"), Shown::whateverArrived },
        TransferCase { "WrongSha256", 200, Delivery::whole, {}, Pin::wrongHash, false,
            QStringLiteral("ggml-t.bin: the download does not match its SHA-256 checksum"),
            Shown::whateverArrived }),
    [](const auto &row) { return std::string(row.param.name); });

// For tests that need a transfer still running when they act on it: the answer stops partway and
// does not complete.
ModelServer::Answer halfThenSilent()
{
    return { 200, modelBytes(), Delivery::stalled, {} };
}

TEST(ModelDownload, OneTransferPerFileAndCancellingLeavesNothing)
{
    mirvo::test::TempHome home;
    mirvo::test::writeFile(ModelsFolder::whisperModelsDirectory() + '/' + fileName, oldModel);
    ModelServer server;
    server.answer("/m/ggml-t.bin", halfThenSilent());
    WhisperModelStore store;
    store.setLoopbackHttpAllowed(true);
    store.setBaseAddress(server.url(QStringLiteral("/m/")));
    const WhisperModelStore::Model row { .id = QStringLiteral("t"), .name = QStringLiteral("Test") };

    store.download(row);
    // The repeated call must neither start a second transfer nor disturb the first; the hit count
    // below proves it.
    store.download(row);
    // Progress is shown in steps of a hundredth, so the last value can lag behind the bytes
    // received. At half the file it may still be just above 0.49, and waiting for 0.5 could fail.
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return store.progress().value(fileName) >= 0.49; }));
    EXPECT_EQ(mirvo::test::readFile(ModelsFolder::whisperModelsDirectory() + '/' + fileName), oldModel)
        << "the transfer writes beside the old file, not over it";

    // Cancelling takes effect before the call returns, so the checks follow without a wait. It is
    // not a failure, so the error line stays empty.
    store.cancel(fileName);
    EXPECT_TRUE(store.progress().isEmpty());
    EXPECT_TRUE(store.tasks().isEmpty());
    EXPECT_EQ(store.lastError(), QString());
    EXPECT_EQ(folderEntries(), QStringList { fileName });
    EXPECT_EQ(mirvo::test::readFile(ModelsFolder::whisperModelsDirectory() + '/' + fileName), oldModel);
    EXPECT_EQ(server.hits("/m/ggml-t.bin"), 1);
    store.cancel(fileName); // nothing running: nothing happens
}

// This store never gets the loopback permission. The refusal happens inside download(): the error
// is there without waiting, no progress entry remains, and the server sees no request.
TEST(ModelDownload, PlainHttpIsRefusedUnlessLoopbackIsAllowed)
{
    mirvo::test::TempHome home;
    ModelServer server;
    server.answer("/m/ggml-t.bin", { 200, "model", Delivery::whole, {} });
    WhisperModelStore store;
    store.setBaseAddress(server.url(QStringLiteral("/m/")));

    store.download({ .id = QStringLiteral("t"), .name = QStringLiteral("Test") });

    EXPECT_EQ(store.lastError(),
        QStringLiteral("ggml-t.bin: only https addresses are allowed: %1").arg(server.url("/m/ggml-t.bin")));
    EXPECT_TRUE(store.progress().isEmpty());
    EXPECT_EQ(server.hits("/m/ggml-t.bin"), 0);
}

TEST(ModelDownload, StoresDownloadSideBySideWithTheirOwnProgressAndErrors)
{
    mirvo::test::TempHome home;
    const QByteArray body = modelBytes();
    ModelServer server;
    server.answer("/m/ggml-t.bin", { 200, body, Delivery::slow, {} });
    server.answer("/llm/q.gguf", { 503, "busy", Delivery::whole, {} });
    WhisperModelStore speech;
    LlamaModelStore language;
    // A braced list needs one common type, so both pointers are cast to the base class.
    for (ModelStore *store : { static_cast<ModelStore *>(&speech), static_cast<ModelStore *>(&language) })
        store->setLoopbackHttpAllowed(true);
    // Only the speech store needs a base address; a language row brings its own url.
    speech.setBaseAddress(server.url(QStringLiteral("/m/")));

    speech.download({ .id = QStringLiteral("t"), .name = QStringLiteral("Test") });
    language.download({ QStringLiteral("q"), QStringLiteral("Q"), {}, {}, QStringLiteral("q.gguf"),
        server.url("/llm/q.gguf") });
    // Both lists are read before any waiting, so both transfers are under way at once and each
    // store lists only its own file.
    EXPECT_EQ(speech.tasks(), QStringList { fileName });
    EXPECT_EQ(language.tasks(), QStringList { QStringLiteral("q.gguf") });
    ASSERT_TRUE(
        mirvo::test::waitUntil([&] { return speech.progress().isEmpty() && language.progress().isEmpty(); }));

    // The failure in the other store must not leak into this one's error line.
    EXPECT_EQ(speech.lastError(), QString());
    EXPECT_EQ(speech.installed(), QSet<QString> { fileName });
    EXPECT_EQ(language.lastError(), QStringLiteral("q.gguf: server responded with status 503"));
    EXPECT_TRUE(language.installed().isEmpty());
    // The stores share one folder, so this listing also shows that the failed language download
    // left nothing behind.
    EXPECT_EQ(folderEntries(), QStringList { fileName });
}

TEST(ModelDownload, StartingADownloadClearsTheLastError)
{
    mirvo::test::TempHome home;
    ModelServer server;
    server.answer("/m/ggml-t.bin", halfThenSilent());
    WhisperModelStore store;
    store.setLoopbackHttpAllowed(true);
    store.setBaseAddress(server.url(QStringLiteral("/m/")));

    // The server has no answer for this name and replies 404, which provides the error to be
    // cleared.
    store.download({ .id = QStringLiteral("missing"), .name = QStringLiteral("Missing") });
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return store.progress().isEmpty(); }));
    ASSERT_EQ(store.lastError(), QStringLiteral("ggml-missing.bin: server responded with status 404"));

    store.download({ .id = QStringLiteral("t"), .name = QStringLiteral("Test") });
    // Checked without waiting: the old message must go when the download starts, not when it ends.
    EXPECT_EQ(store.lastError(), QString());
    // Stops the stalled transfer, which would otherwise still be running when the server and the
    // store are destroyed.
    store.cancel(fileName);
}

} // namespace
