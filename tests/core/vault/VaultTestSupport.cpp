/*
 * Sets up small vaults on disk and reduces an index to plain lists that tests can compare. Writing
 * a note ends in touch(), which stamps it from a counter, so later writes get later times. The
 * fixture empties the shared note cache before a test, and freshBuild() empties it again for one
 * build and then restores it. contentsOf() sorts what may differ in order, and PrintTo() shows the
 * result in a failure message.
 */
#include "VaultTestSupport.h"

#include "core/perf/Perf.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace mirvo::test {

TestVault::TestVault()
    : m_root(m_home.filePath(QStringLiteral("vault")))
{
    QDir().mkpath(m_root);
}

QString TestVault::write(const QString &relative, const QByteArray &content)
{
    const QString p = path(relative);
    QDir().mkpath(p.section(u'/', 0, -2));
    writeFile(p, content);
    touch(relative);
    return p;
}

void TestVault::touch(const QString &relative)
{
    // setFileTime() needs an open file, and ReadWrite opens it without truncating. The counter
    // moves a whole second per call: the first stamp is 1600000001, the next 1600000002.
    QFile f(path(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadWrite)) << relative.toStdString();
    EXPECT_TRUE(
        f.setFileTime(QDateTime::fromSecsSinceEpoch(++m_clock, Qt::UTC), QFileDevice::FileModificationTime));
}

void TestVault::remove(const QString &relative)
{
    EXPECT_TRUE(QFile::remove(path(relative))) << relative.toStdString();
}

void TestVault::rename(const QString &from, const QString &to)
{
    QDir().mkpath(path(to).section(u'/', 0, -2));
    EXPECT_TRUE(QFile::rename(path(from), path(to))) << from.toStdString();
}

void IndexTest::SetUp()
{
    VaultFileCache::clearForTesting();
    PerfStats::setEnabledForTesting(true);
    PerfStats::resetForTesting();
}

void IndexTest::TearDown()
{
    PerfStats::setEnabledForTesting(false);
}

std::int64_t IndexTest::unitsOf(const char *name)
{
    const auto s = PerfStats::snapshot();
    const auto it = s.entries.find(QString::fromLatin1(name));
    return it == s.entries.end() ? -1 : it->second.units;
}

VaultIndex IndexTest::freshBuild() const
{
    // Taken before the clearing and stored after the build, so the test's own cache survives and
    // the fresh index reuses none of its notes.
    const auto saved = VaultFileCache::snapshot(v.root());
    VaultFileCache::clearForTesting();
    VaultIndex fresh = Vault(v.root()).buildIndex();
    VaultFileCache::store(v.root(), saved);
    return fresh;
}

IndexContents contentsOf(const VaultIndex &index)
{
    IndexContents c;
    for (const NoteMeta &n : index.notes()) {
        QStringList links(n.wikilinks.cbegin(), n.wikilinks.cend());
        links.sort();
        // A note named a without emoji or links, with tasks on, ends in "|a|-|on|".
        c.notes.append(n.url + u'|' + n.name + u'|' + n.emoji.value_or(QStringLiteral("-")) + u'|'
            + QString::fromLatin1(n.tasksEnabled ? "on" : "off") + u'|' + links.join(u','));
    }
    for (const VaultTask &t : index.tasks())
        c.tasks.append(t.id() + u'|' + t.rawLine + u'|' + t.title);
    c.notes.sort();
    c.tasks.sort();
    c.mentions = index.mentions;
    c.hashtags = index.hashtags;
    c.tagFiles = index.tagFiles;
    c.eventKeys = index.eventNotes.keys();
    c.eventKeys.sort();
    return c;
}

// Found by GoogleTest through the type's namespace. tagFiles is compared but not printed, so two
// printouts with equal contents point there.
void PrintTo(const IndexContents &c, std::ostream *os)
{
    *os << "notes: " << c.notes.join(u"; ").toStdString() << "\ntasks: " << c.tasks.join(u"; ").toStdString()
        << "\ntags:";
    for (auto it = c.mentions.cbegin(); it != c.mentions.cend(); ++it)
        *os << ' ' << it.key().toStdString() << '=' << it.value();
    for (auto it = c.hashtags.cbegin(); it != c.hashtags.cend(); ++it)
        *os << ' ' << it.key().toStdString() << '=' << it.value();
    *os << "\nevent keys: " << c.eventKeys.join(u", ").toStdString();
}

} // namespace mirvo::test
