/*
 * Describes the speaker models and passes a chosen one to ModelStore, which transfers, checks and
 * installs it. The constructor gives the base the extension, first byte and size bound it applies
 * to each file. Catalogue rows hold the display texts next to the file name and address that
 * download hands on.
 */
#include "recording/models/DiarizationModelStore.h"

#include "core/i18n/Localization.h"

namespace mirvo {

DiarizationModelStore::DiarizationModelStore(QObject *parent)
    // An ONNX model is a protobuf message whose first field is its format version (field 1, a
    // varint: the byte 0x08). The speaker models weigh up to about a hundred megabytes.
    : ModelStore(
        { QStringLiteral("onnx"), QByteArrayLiteral("\x08"), QStringLiteral("ONNX"), 1LL << 30 }, parent)
{ }

const std::vector<DiarizationModelStore::Model> &DiarizationModelStore::catalog()
{
    // Built once, on the first call, so L() runs only then. The rows leave out bytes and sha256,
    // which stay 0 and empty: the kind's 1 GiB then bounds the transfer.
    static const std::vector<Model> rows {
        { .id = QStringLiteral("seg-pyannote-3.0"),
            .role = Role::segmentation,
            .name = L("Segmentation — pyannote 3.0"),
            .size = QStringLiteral("≈ 6 MB"),
            .hint = L("Separates who speaks when (speaker changes over time)"),
            .file = QStringLiteral("sherpa-onnx-pyannote-segmentation-3-0.onnx"),
            .url = QStringLiteral(
                "https://huggingface.co/csukuangfj/sherpa-onnx-pyannote-segmentation-3-0/resolve/main/"
                "model.onnx") },
        { .id = QStringLiteral("emb-nemo-titanet-large"),
            .role = Role::embedding,
            .name = L("Embedding — NeMo TitaNet large"),
            .size = QStringLiteral("≈ 97 MB"),
            .hint = L("Matches segments to voices (voice fingerprint)"),
            .file = QStringLiteral("nemo_en_titanet_large.onnx"),
            .url = QStringLiteral(
                "https://github.com/k2-fsa/sherpa-onnx/releases/download/speaker-recongition-models/"
                "nemo_en_titanet_large.onnx") },
    };
    return rows;
}

void DiarizationModelStore::download(const Model &model)
{
    // Positional: the order must follow ModelFile's members.
    startDownload({ model.file, model.url, model.bytes, model.sha256 });
}

} // namespace mirvo
