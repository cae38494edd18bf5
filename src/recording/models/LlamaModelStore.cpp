/*
 * Offers the language models as catalogue rows and passes a chosen one to ModelStore, which
 * fetches it, checks that it begins with the GGUF signature and reports progress and errors. Rows
 * take their address from hubFile.
 */
#include "recording/models/LlamaModelStore.h"

#include "core/i18n/Localization.h"

namespace mirvo {

namespace {

// One arg() call fills both places at once, so a percent sign in the repository name could not be
// taken for a placeholder.
QString hubFile(const char *repository, const char *file)
{
    return QStringLiteral("https://huggingface.co/%1/resolve/main/%2")
        .arg(QString::fromLatin1(repository), QString::fromLatin1(file));
}

} // namespace

// The LL suffix is needed: 16 << 30 does not fit a 32-bit int.
LlamaModelStore::LlamaModelStore(QObject *parent)
    // Language models for this machine's memory stay well below 16 GiB.
    : ModelStore(
        { QStringLiteral("gguf"), QByteArrayLiteral("GGUF"), QStringLiteral("GGUF"), 16LL << 30 }, parent)
{ }

const std::vector<LlamaModelStore::Model> &LlamaModelStore::catalog()
{
    // File names must differ between rows, even for one model in two precisions, because the base
    // keys transfers and installed files by them.
    static const std::vector<Model> rows {
        { .id = QStringLiteral("qwen3-4b-q4"),
            .name = QStringLiteral("Qwen3 4B"),
            .size = L("2.4 GB"),
            .hint = L("Recommended — good German, fast"),
            .file = QStringLiteral("Qwen_Qwen3-4B-Instruct-2507-Q4_K_M.gguf"),
            .url = hubFile(
                "bartowski/Qwen_Qwen3-4B-Instruct-2507-GGUF", "Qwen_Qwen3-4B-Instruct-2507-Q4_K_M.gguf") },
        { .id = QStringLiteral("qwen3-4b-q8"),
            .name = L("Qwen3 4B precise (q8_0)"),
            .size = L("4.3 GB"),
            .hint = L("Same model, computed with more precision — for devices with 16 GB or more"),
            .file = QStringLiteral("Qwen_Qwen3-4B-Instruct-2507-Q8_0.gguf"),
            .url = hubFile(
                "bartowski/Qwen_Qwen3-4B-Instruct-2507-GGUF", "Qwen_Qwen3-4B-Instruct-2507-Q8_0.gguf") },
        { .id = QStringLiteral("qwen3-1.7b"),
            .name = L("Qwen3 1.7B small"),
            .size = L("1.1 GB"),
            .hint = L("For devices with 8 GB of storage — noticeably simpler German"),
            .file = QStringLiteral("Qwen_Qwen3-1.7B-Q4_K_M.gguf"),
            .url = hubFile("bartowski/Qwen_Qwen3-1.7B-GGUF", "Qwen_Qwen3-1.7B-Q4_K_M.gguf") },
    };
    return rows;
}

void LlamaModelStore::download(const Model &model)
{
    // Returns without a message when this file is already being fetched; other refusals mostly
    // show in the base's last error.
    startDownload({ model.file, model.url, model.bytes, model.sha256 });
}

} // namespace mirvo
