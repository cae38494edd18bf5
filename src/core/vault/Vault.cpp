#include "core/vault/Vault.h"

#include "core/config/VaultConfig.h"
#include "core/vault/VaultIndexBuilder.h"
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace mirvo {

Vault::Vault(const QString &root)
    : m_root(root)
{ }

const QSet<QString> &Vault::skipDirs()
{
    static const QSet<QString> dirs { QStringLiteral(".git"), QStringLiteral(".obsidian"),
        QStringLiteral(".trash"), QStringLiteral("node_modules") };
    return dirs;
}

VaultIndex Vault::buildIndex() const
{
    return VaultIndexBuilder(m_root).build();
}

std::optional<VaultIndex> Vault::buildIndex(const QSet<QString> &changedFiles) const
{
    return VaultIndexBuilder(m_root).update(changedFiles);
}

namespace {

std::function<bool(const QString &)> &reachabilityProbe()
{
    static std::function<bool(const QString &)> probe;
    return probe;
}

// The lower-cased text after the last dot of the name; empty when there is none.
QString lowerExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Whether the name's extension, lower-cased, is one of the wanted ones. Most names are ASCII and
// are compared as bytes; a large vault has many entries and few of them are wanted.
bool extensionWanted(
    QByteArrayView raw, const QSet<QString> &extensions, const QList<QByteArray> &asciiExtensions)
{
    const qsizetype dot = raw.lastIndexOf('.');
    if (dot < 0)
        return extensions.contains(QString());
    const QByteArrayView ext = raw.sliced(dot + 1);
    char lower[16];
    bool ascii = ext.size() <= qsizetype(sizeof lower);
    for (qsizetype i = 0; ascii && i < ext.size(); ++i) {
        const char c = ext[i];
        if (c & 0x80)
            ascii = false;
        else
            lower[i] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
    if (!ascii)
        return extensions.contains(lowerExtension(QFile::decodeName(raw.toByteArray())));
    const QByteArrayView wanted(lower, ext.size());
    for (const QByteArray &e : asciiExtensions) {
        if (e == wanted)
            return true;
    }
    return false;
}

} // namespace

Vault::WalkRules::WalkRules(const QSet<QString> &extensions)
    : m_extensions(extensions)
{
    for (const QString &name : skipDirs())
        m_skip.append(QFile::encodeName(name));
    for (const QString &e : extensions)
        m_ascii.append(e.toUtf8());
}

bool Vault::WalkRules::passesOver(QByteArrayView raw) const
{
    return raw.startsWith('.') || m_skip.contains(raw);
}

bool Vault::WalkRules::lists(QByteArrayView raw) const
{
    return extensionWanted(raw, m_extensions, m_ascii);
}

bool Vault::walkFiles(const QString &folder, const QSet<QString> &extensions,
    const std::function<void(const platform::Files::Entry &)> &visit)
{
    const WalkRules rules(extensions);
    return platform::Files::walk(folder, [&](const platform::Files::Entry &e) {
        const QByteArrayView raw = e.rawName();
        if (rules.passesOver(raw))
            return false;
        if (rules.lists(raw))
            visit(e);
        return true;
    });
}

std::optional<QList<Vault::ListedFile>> Vault::files(const QString &folder, const QSet<QString> &extensions)
{
    QList<ListedFile> out;
    const bool ok = walkFiles(folder, extensions, [&](const platform::Files::Entry &e) {
        ListedFile f;
        f.path = e.path();
        if (const auto st = e.stamp())
            f.modified = st->modifiedNs;
        out.append(std::move(f));
    });
    if (!ok)
        return std::nullopt;
    return out;
}

bool Vault::isReachableDirectory(const QString &path, double timeoutSeconds)
{
    const QString expanded = expandTilde(path);

    // The check may hang on a dead mount; it then finishes into its own holder, which nobody reads
    // any more, and the detached thread ends whenever the kernel lets it.
    struct Holder
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool result = false;
    };
    auto holder = std::make_shared<Holder>();
    try {
        std::thread([holder, expanded, probe = reachabilityProbe()] {
            bool isDir = false;
            if (probe) {
                isDir = probe(expanded);
            } else {
                const auto st = platform::Files::stamp(expanded);
                isDir = st && st->isDirectory;
            }
            std::lock_guard lock(holder->mutex);
            holder->result = isDir;
            holder->finished = true;
            holder->done.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        return false;
    }
    std::unique_lock lock(holder->mutex);
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    if (!holder->done.wait_until(lock, deadline, [&] { return holder->finished; }))
        return false;
    return holder->result;
}

void Vault::setReachabilityProbeForTesting(std::function<bool(const QString &)> probe)
{
    reachabilityProbe() = std::move(probe);
}

QString Vault::relativePath(const QString &file) const
{
    return relativePath(QDir::cleanPath(m_root), QDir::cleanPath(file));
}

QString Vault::relativePath(const QString &cleanRoot, const QString &cleanPath)
{
    if (cleanPath.size() > cleanRoot.size() + 1 && cleanPath.startsWith(cleanRoot)
        && cleanPath[cleanRoot.size()] == u'/')
        return cleanPath.mid(cleanRoot.size() + 1);
    return cleanPath;
}

} // namespace mirvo
