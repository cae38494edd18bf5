#include "core/vault/VaultBoundary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mirvo {

namespace {

// As many links as the system follows on one path before it gives up with ELOOP.
constexpr int kMostLinks = 40;

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool isLink(const QString &path)
{
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(nativePath(path), error));
}

} // namespace

VaultBoundary::VaultBoundary(const QString &root)
    : m_root(followed(root))
{ }

QString VaultBoundary::followed(const QString &path)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // One part after the other, as the system walks a path; unlike a canonical path this goes on
    // past a part that does not exist, and past a link to nothing.
    QStringList pending = cleaned.split(u'/', Qt::SkipEmptyParts);
    QString done; // empty for "/"
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".")
            continue;
        if (part == u"..") {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf(u'/')));
            continue;
        }
        const QString next = done + u'/' + part;
        if (isLink(next)) {
            std::error_code error;
            const std::filesystem::path target = std::filesystem::read_symlink(nativePath(next), error);
            if (!error) {
                if (++links > kMostLinks)
                    return cleaned;
                const QString text = QFile::decodeName(QByteArray::fromStdString(target.native()));
                if (text.startsWith(u'/'))
                    done.clear();
                pending = text.split(u'/', Qt::SkipEmptyParts) + pending;
                continue;
            }
        }
        done = next;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

bool VaultBoundary::holdsFollowed(const QString &followedPath) const
{
    if (followedPath == m_root)
        return true;
    const qsizetype n = m_root.size();
    return m_root == u"/"
        ? followedPath.startsWith(u'/')
        : followedPath.size() > n && followedPath.startsWith(m_root) && followedPath.at(n) == u'/';
}

bool VaultBoundary::holdsListed(const QString &path) const
{
    return !isLink(path) || holds(path);
}

} // namespace mirvo
