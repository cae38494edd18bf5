#pragma once

#include "core/vault/VaultIndex.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <QString>

#include <memory>

namespace mirvo::test {

// A vault in a temporary folder. Every write gives the note a fresh modification time of its own,
// because the file system's clock is coarser than the time between two writes of a test.
class TestVault
{
public:
    TestVault();

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + u'/' + relative; }

    QString write(const QString &relative, const QByteArray &content);
    void remove(const QString &relative);
    void rename(const QString &from, const QString &to);
    // Gives the file a new modification time without touching its contents.
    void touch(const QString &relative);

private:
    TempHome m_home;
    QString m_root;
    qint64 m_clock = 1'600'000'000;
};

// Starts every test from an empty note cache with performance counting on, so that a test can
// see how many notes a build read.
class IndexTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The units recorded under the name; -1 when nothing was recorded.
    static std::int64_t unitsOf(const char *name);
    // What a build in a fresh process gives; the cache is put back afterwards.
    VaultIndex freshBuild() const;

    TestVault v;
};

// The index with notes and tasks sorted and owners of event keys left out, for comparing an index
// whose order differs (an incremental update appends) with a fresh build.
struct IndexContents
{
    QStringList notes;
    QStringList tasks;
    QHash<QString, int> mentions;
    QHash<QString, int> hashtags;
    QHash<QString, QSet<QString>> tagFiles;
    QStringList eventKeys;
    bool operator==(const IndexContents &) const = default;
};
IndexContents contentsOf(const VaultIndex &index);
void PrintTo(const IndexContents &c, std::ostream *os);

} // namespace mirvo::test
