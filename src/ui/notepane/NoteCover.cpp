/*
 * Sorts and resolves the cover value of a note. kindOf() judges the text alone, without looking at
 * the disk; after that preset() looks up the gradient, or filePath() makes a path of the value.
 * The steps are separate, so a value of the preset kind can still name no preset, and preset()
 * then gives nothing.
 */
#include "ui/notepane/NoteCover.h"

#include "ui/icons/IconImageCache.h"

#include <QDir>
#include <QUrl>

namespace mirvo {

namespace {
const QString kColorPrefix = QStringLiteral("color:");
}

const QList<NoteCover::Preset> &NoteCover::presets()
{
    static const QList<Preset> list = {
        { QStringLiteral("blue"), QStringLiteral("Blue"),
            { QStringLiteral("2864F0"), QStringLiteral("5B8DF7") } },
        { QStringLiteral("mint"), QStringLiteral("Mint"),
            { QStringLiteral("34BFA3"), QStringLiteral("6FD9C0") } },
        { QStringLiteral("coral"), QStringLiteral("Coral"),
            { QStringLiteral("FF5C57"), QStringLiteral("FF9B7A") } },
        { QStringLiteral("slate"), QStringLiteral("Slate"),
            { QStringLiteral("667085"), QStringLiteral("97A0B3") } },
        { QStringLiteral("ink"), QStringLiteral("Ink"),
            { QStringLiteral("172033"), QStringLiteral("33415F") } },
        { QStringLiteral("ice"), QStringLiteral("Ice"),
            { QStringLiteral("EEF2FA"), QStringLiteral("D3DEF0") } },
        { QStringLiteral("sunset"), QStringLiteral("Sunset"),
            { QStringLiteral("FF9B7A"), QStringLiteral("2864F0") } },
        { QStringLiteral("forest"), QStringLiteral("Forest"),
            { QStringLiteral("34BFA3"), QStringLiteral("172033") } },
    };
    return list;
}

std::optional<NoteCover::Preset> NoteCover::preset(const QString &id)
{
    for (const Preset &p : presets()) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

NoteCover::Kind NoteCover::kindOf(const QString &value)
{
    if (value.startsWith(kColorPrefix))
        return Kind::preset;
    if (value.startsWith(QStringLiteral("http://")) || value.startsWith(QStringLiteral("https://"))) {
        const QUrl url(value, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            return Kind::remote;
    }
    return Kind::file;
}

QString NoteCover::filePath(const QString &value, const QString &vaultRoot)
{
    if (value.startsWith(u'~') || QDir::isAbsolutePath(value))
        return IconImageCache::expand(value);
    // With the vault at "/v", the value "img/../a.png" gives "/v/a.png".
    return QDir::cleanPath(QDir(vaultRoot).filePath(value));
}

} // namespace mirvo
