#pragma once

#include "recording/models/ModelStore.h"

#include <vector>

namespace mirvo {

// The speech-recognition models of the transcription helper: GGML files "ggml-<id>.bin".
class WhisperModelStore : public ModelStore
{
    Q_OBJECT

public:
    struct Model
    {
        QString id {}; // also forms the file name
        QString name {};
        QString size {};
        QString hint {};
        qint64 bytes = 0; // pinned size; 0 when not known
        QByteArray sha256 {}; // pinned hex digest; empty when not known

        QString fileName() const { return QStringLiteral("ggml-") + id + QStringLiteral(".bin"); }
    };

    explicit WhisperModelStore(QObject *parent = nullptr);

    static WhisperModelStore &shared() { return sharedOf<WhisperModelStore>(); }
    // The recommended models, best first; the onboarding suggests the last.
    static const std::vector<Model> &catalog();

    void download(const Model &model);

    // The folder address the file names are appended to (tests serve their own).
    void setBaseAddress(const QString &base) { m_baseAddress = base; }

private:
    QString m_baseAddress {};
};

} // namespace mirvo
