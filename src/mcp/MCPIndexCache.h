#pragma once

#include "core/vault/VaultIndex.h"

#include <QHash>
#include <QString>

#include <memory>

namespace mirvo {

class VaultWatcher;

// The vault indexes of a long-running server. The vault core checks every note's date on each
// build; here a watcher per vault tells instead whether anything changed since the last build,
// and an unchanged vault is answered from that build without a walk of its folders. The last build
// is trusted only while the watcher sees the whole vault: a running watcher, a local file system
// throughout with no mount made or removed since, no symbolic links, no note with a second hard
// link, and no lost events. Otherwise every call makes the full check. A vault's first build
// answers without waiting for a watcher; settle() starts it afterwards.
//
// Lives on the thread that handles the requests, which runs no event loop between them: the
// watcher's queue is read at each call.
class MCPIndexCache
{
public:
    MCPIndexCache();
    ~MCPIndexCache();
    MCPIndexCache(const MCPIndexCache &) = delete;
    MCPIndexCache &operator=(const MCPIndexCache &) = delete;

    // The server's one cache, shared by its tools.
    static MCPIndexCache &shared();

    // The index of the vault at `root` as it stands now, without the notes whose symbolic link
    // leads out of the vault (an assistant is never shown what lies outside).
    VaultIndex index(const QString &root);

    // For a moment with no request waiting: starts watching the vaults whose first index was
    // built without a watcher, so that later calls can reuse it, and checks that index again.
    // Until then each call makes the full check.
    void settle();

    // How the last call to index() came by its answer; tests tell the two ways apart by it.
    enum class Answer { reused, built };
    Answer lastAnswer() const { return m_lastAnswer; }
    // Which build the last call to index() answered from: two calls that give the same number
    // gave the same index, and a number is never given to two different indexes.
    quint64 lastBuild() const { return m_lastBuild; }

private:
    struct Vault;

    void watch(const QString &root, const std::shared_ptr<Vault> &slot);
    // Takes a fresh build of the vault, keeping the last one's number when nothing differs.
    void adopt(Vault &vault, VaultIndex built);

    QHash<QString, std::shared_ptr<Vault>> m_vaults;
    Answer m_lastAnswer = Answer::built;
    quint64 m_lastBuild = 0;
    quint64 m_builds = 0;
};

} // namespace mirvo
