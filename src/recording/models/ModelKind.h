#pragma once

#include <QByteArray>
#include <QString>

namespace mirvo {

// What every file of one kind of model has in common: the extension it carries in the models
// folder, the bytes it begins with, the name of its format for messages, and the most a file of the
// kind can weigh (well above the largest such model in use), which bounds a download whose
// catalogue row knows no size.
struct ModelKind
{
    QString extension {}; // lower case, without the dot
    QByteArray signature {};
    QString format {}; // "GGML", "GGUF", "ONNX"
    qint64 maxBytes = 0;
};

} // namespace mirvo
