#pragma once

#include "recording/models/ModelStore.h"

#include <vector>

namespace mirvo {

// The GGUF language models of the local language-model server.
class LlamaModelStore : public ModelStore
{
    Q_OBJECT

public:
    struct Model
    {
        QString id {};
        QString name {};
        QString size {};
        QString hint {};
        QString file {}; // name in the models folder
        QString url {};
        qint64 bytes = 0; // pinned size; 0 when not known
        QByteArray sha256 {}; // pinned hex digest; empty when not known
    };

    explicit LlamaModelStore(QObject *parent = nullptr);

    static LlamaModelStore &shared() { return sharedOf<LlamaModelStore>(); }
    static const std::vector<Model> &catalog();

    void download(const Model &model);
};

} // namespace mirvo
