#pragma once

#include "core/vault/VaultIndex.h"

#include <QSet>
#include <QString>

#include <optional>

namespace mirvo {

// Builds the index of one vault folder from its listing. Notes are kept per root in the process's
// file cache, so a build reads again only the notes whose modification date changed, and an update
// reads only the files it is told about.
class VaultIndexBuilder
{
public:
    explicit VaultIndexBuilder(const QString &root);

    // The index of the whole vault.
    VaultIndex build() const;
    // The cached index patched by re-reading just the named files (new, changed or gone); no value
    // before the first full build of this root in the process.
    std::optional<VaultIndex> update(const QSet<QString> &changedFiles) const;

    // The threads a build may use, the calling one included; 0 gives back the default (the
    // machine's cores, up to four for a first build and three after), so tests can compare a build on
    // one thread with one on many.
    static void setWorkersForTesting(int workers);

private:
    QString m_root;
};

} // namespace mirvo
