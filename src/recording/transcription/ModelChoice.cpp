/*
 * Picks the speech model file: activeModel tries the configured name and falls back to
 * preferredModel, which ranks the files in the folder.
 */
#include "recording/transcription/ModelChoice.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo::ModelChoice {

std::optional<QString> activeModel(const QString &modelsDir, const std::optional<QString> &configured)
{
    // These checks keep the joined path from leading to another folder.
    if (configured && !configured->isEmpty() && !configured->contains(QLatin1Char('/'))
        && !configured->contains(QStringLiteral(".."))) {
        const QString path = QDir(modelsDir).filePath(*configured);
        if (QFileInfo(path).isFile())
            return path;
    }
    // Also reached when the configured file no longer exists, so a stale setting does not block
    // the choice.
    return preferredModel(modelsDir);
}

std::optional<QString> preferredModel(const QString &modelsDir)
{
    static const QStringList preference { QStringLiteral("large-v3-turbo"), QStringLiteral("turbo"),
        QStringLiteral("large"), QStringLiteral("medium"), QStringLiteral("small"), QStringLiteral("base"),
        QStringLiteral("tiny") };
    QStringList names;
    const QDir dir(modelsDir);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (QFileInfo(name).suffix().toLower() == QStringLiteral("bin"))
            names << name;
    }
    if (names.isEmpty())
        return std::nullopt;
    // Plain text order, not the locale's.
    std::sort(names.begin(), names.end());
    // The word is the outer loop, so preference outranks name order: of "a-base.bin" and
    // "b-small.bin" the second wins.
    for (const QString &word : preference) {
        for (const QString &name : names) {
            if (name.toLower().contains(word))
                return dir.filePath(name);
        }
    }
    return dir.filePath(names.first());
}

} // namespace mirvo::ModelChoice
