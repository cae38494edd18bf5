#pragma once

#include "recording/models/ModelStore.h"

#include <vector>

namespace mirvo {

// The two ONNX models of the speaker-identification helper: one finds the speaker changes, one
// computes the voice fingerprints.
class DiarizationModelStore : public ModelStore
{
    Q_OBJECT

public:
    enum class Role { segmentation, embedding };

    struct Model
    {
        QString id {};
        Role role = Role::segmentation;
        QString name {};
        QString size {};
        QString hint {};
        QString file {}; // name in the models folder, whatever the address ends in
        QString url {};
        qint64 bytes = 0; // pinned size; 0 when not known
        QByteArray sha256 {}; // pinned hex digest; empty when not known
    };

    explicit DiarizationModelStore(QObject *parent = nullptr);

    static DiarizationModelStore &shared() { return sharedOf<DiarizationModelStore>(); }
    static const std::vector<Model> &catalog();

    void download(const Model &model);
};

} // namespace mirvo
