#pragma once

#include <QByteArray>
#include <QString>

namespace mirvo {

// One file a model store fetches: the name it gets in the models folder, where it comes from, and
// what it must weigh and hash to when the catalogue knows that (0 and empty when it does not).
struct ModelFile
{
    QString fileName {};
    QString address {};
    qint64 bytes = 0;
    QByteArray sha256 {}; // lower-case hex
};

} // namespace mirvo
