#include "core/sidebar/MoveToken.h"
#include "core/vault/VaultBoundary.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {
const QString kPrefix = QStringLiteral("mirvo-move");
constexpr QChar kSeparator(0x0001);
} // namespace

QString MoveToken::encode(const QString &path)
{
    return kPrefix + kSeparator + path;
}

std::optional<QString> MoveToken::decode(const QString &token)
{
    const QStringList parts = token.split(kSeparator);
    if (parts.size() != 2 || parts.first() != kPrefix)
        return std::nullopt;
    return parts.at(1);
}

std::optional<QString> MoveToken::accept(const QString &token, const QStringList &vaultRoots)
{
    const std::optional<QString> path = decode(token);
    if (!path || !QDir::isAbsolutePath(*path))
        return std::nullopt;
    // "/vault/.." must not pass as an item of the vault: judge the cleaned path.
    const QString cleaned = QDir::cleanPath(*path);
    const QFileInfo item(cleaned);
    if (item.fileName().isEmpty() || (!item.exists() && !item.isSymLink()))
        return std::nullopt;
    // The item itself may be a link; what moves is the link, so only its folder is followed.
    const QString folder = VaultBoundary::followed(item.absolutePath());
    for (const QString &root : vaultRoots) {
        if (VaultBoundary(root).holdsFollowed(folder))
            return cleaned;
    }
    return std::nullopt;
}

} // namespace mirvo
