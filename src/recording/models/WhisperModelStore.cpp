#include "recording/models/WhisperModelStore.h"

#include "core/i18n/Localization.h"

namespace mirvo {

namespace {

// A public hub's folder of the GGML speech models, served over https.
const char *const hubFolder = "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/";

} // namespace

WhisperModelStore::WhisperModelStore(QObject *parent)
    // whisper.cpp writes its magic 0x67676d6c as a little-endian word; the largest model, large-v3
    // in full precision, weighs about 3.1 GB.
    : ModelStore(
        { QStringLiteral("bin"), QByteArrayLiteral("lmgg"), QStringLiteral("GGML"), 4LL << 30 }, parent)
    , m_baseAddress(QString::fromLatin1(hubFolder))
{ }

const std::vector<WhisperModelStore::Model> &WhisperModelStore::catalog()
{
    // Product names and the two smaller sizes read the same in every language.
    static const std::vector<Model> rows {
        { .id = QStringLiteral("large-v3-turbo"),
            .name = QStringLiteral("Turbo (large-v3)"),
            .size = L("1.6 GB"),
            .hint = L("Recommended — best quality for German") },
        { .id = QStringLiteral("large-v3-turbo-q8_0"),
            .name = L("Turbo compressed (q8_0)"),
            .size = QStringLiteral("874 MB"),
            .hint = L("Same model, half the file size — barely distinguishable in the result") },
        { .id = QStringLiteral("large-v3-turbo-q5_0"),
            .name = L("Turbo heavily compressed (q5_0)"),
            .size = QStringLiteral("574 MB"),
            .hint
            = L("Smallest sensible choice, e.g. for devices with 8 GB of storage — minimal trade-offs") },
    };
    return rows;
}

void WhisperModelStore::download(const Model &model)
{
    const QString file = model.fileName();
    startDownload({ file, m_baseAddress + file, model.bytes, model.sha256 });
}

} // namespace mirvo
