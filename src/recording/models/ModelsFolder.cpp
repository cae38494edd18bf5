/*
 * Makes the folder on each lookup; mkpath also creates missing parent folders.
 */
#include "recording/models/ModelsFolder.h"

#include "platform/paths/Paths.h"

#include <QDir>

namespace mirvo {

QString ModelsFolder::whisperModelsDirectory()
{
    const QString dir = platform::Paths::modelsDir();
    QDir().mkpath(dir);
    return dir;
}

} // namespace mirvo
