#include "core/perf/PerfStats.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultWatcher.h"

#include "VaultTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>

using namespace mirvo;

namespace {

// One change between two full builds of the same vault.
struct RebuildCase
{
    const char *name;
    std::function<void(test::TestVault &)> change;
};

void PrintTo(const RebuildCase &c, std::ostream *os)
{
    *os << c.name;
}

// Notes besides the changed ones: none, or enough in large folders (one with a subfolder among its
// notes) that the listing's dates are taken by several threads at once.
constexpr int kManyNotes = 1200;

// Whether the window's watch is on the vault from before the first build: a rebuild then looks at
// the notes the watch reported instead of every note's date.
enum class Watch { none, watched };

class VaultRebuild : public test::IndexTest,
                     public ::testing::WithParamInterface<std::tuple<RebuildCase, int, Watch>>
{
protected:
    static QStringList titles(const VaultIndex &index)
    {
        QStringList out;
        for (const VaultTask &t : index.tasks())
            out.append(t.file + u'|' + t.title);
        return out;
    }
    static QStringList urls(const VaultIndex &index)
    {
        QStringList out;
        for (const NoteEntryPtr &e : index.entries)
            out.append(e->note.url);
        return out;
    }
};

} // namespace

// A rebuild takes over unchanged notes by their path and date; whatever changed must still come
// out as a fresh build has it, and an index handed out before keeps reading its own tasks.
TEST_P(VaultRebuild, NoticesTheChangeAndLeavesTheOlderIndexAsItWas)
{
    for (int i = 0; i < 12; ++i) {
        v.write(QStringLiteral("Projekt/n%1.md").arg(i),
            QStringLiteral("- [ ] Aufgabe %1 >2026-01-0%2 @anna\n").arg(i).arg(i % 9 + 1).toUtf8());
    }
    v.write(QStringLiteral("Bereich \u00dcbersicht/m\u00e4rz.md"), "- [ ] Termin \U0001F4C5 #plan\n");
    v.write(QStringLiteral("oben.md"), "- [x] erledigt <!-- evt:E1 -->\n");
    for (int i = 0; i < std::get<1>(GetParam()); ++i) {
        const QString folder
            = i % 14 == 3 ? QStringLiteral("Stapel 3/Unter") : QStringLiteral("Stapel %1").arg(i % 7);
        v.write(QStringLiteral("%1/s%2.md").arg(folder).arg(i),
            QStringLiteral("- [ ] Stapel %1 #s%2\n").arg(i).arg(i % 5).toUtf8());
    }
    const bool watched = std::get<2>(GetParam()) == Watch::watched;
    std::unique_ptr<VaultWatcher> watch;
    if (watched)
        watch = std::make_unique<VaultWatcher>(v.root(), [](const QList<VaultWatcher::Change> &) {});
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    const QStringList beforeTitles = titles(before);

    std::get<0>(GetParam()).change(v);
    if (watch) {
        // What the window's event loop does when the kernel has events: they are read.
        watch->deliverPending();
    }
    const VaultIndex rebuilt = vault.buildIndex();
    const VaultIndex fresh = freshBuild();
    EXPECT_EQ(test::contentsOf(rebuilt), test::contentsOf(fresh));
    // The notes keep the listing's order, however the listing was spread over threads.
    EXPECT_EQ(urls(rebuilt), urls(fresh));
    EXPECT_NE(titles(rebuilt), beforeTitles);
    EXPECT_EQ(titles(before), beforeTitles);
    // Nothing changed since: the next build hands out the same index, under a watch without
    // asking for a single note's date.
    PerfStats::resetForTesting();
    EXPECT_EQ(vault.buildIndex(), rebuilt);
    EXPECT_EQ(unitsOf("vaultIndexDates"), watched ? 0 : rebuilt.entries.size());
}

INSTANTIATE_TEST_SUITE_P(Changes, VaultRebuild,
    ::testing::Combine(::testing::Values(
        RebuildCase { "Changed",
            [](test::TestVault &tv) { tv.write(QStringLiteral("Projekt/n3.md"), "- [ ] anders @bob\n"); } },
        RebuildCase { "ChangedBelowANonAsciiFolder",
            [](test::TestVault &tv) {
                tv.write(QStringLiteral("Bereich \u00dcbersicht/m\u00e4rz.md"), "- [/] verschoben #plan\n");
            } },
        RebuildCase {
            "Added", [](test::TestVault &tv) { tv.write(QStringLiteral("Projekt/neu.md"), "- [ ] neu\n"); } },
        RebuildCase { "Removed", [](test::TestVault &tv) { tv.remove(QStringLiteral("oben.md")); } },
        // The file system's clock may give two writes one date to the second; the nanoseconds
        // still tell them apart.
        RebuildCase { "RewrittenAtTheSameSizeWithinTheSameSecond",
            [](test::TestVault &tv) {
                const QByteArray path = QFile::encodeName(tv.path(QStringLiteral("Projekt/n3.md")));
                struct stat was {};
                ASSERT_EQ(::stat(path.constData(), &was), 0);
                QFile f(QFile::decodeName(path));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                QByteArray text = f.readAll();
                f.close();
                text.replace("Aufgabe", "Aufgebe");
                test::writeFile(QFile::decodeName(path), text);
                timespec times[2] = { was.st_atim, was.st_mtim };
                times[1].tv_nsec += 1000;
                ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
                struct stat now {};
                ASSERT_EQ(::stat(path.constData(), &now), 0);
                ASSERT_EQ(now.st_size, was.st_size);
                ASSERT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
            } },
        // An update of a few files moves the notes after a removed one; the next full build finds
        // every note in its new place.
        RebuildCase { "RemovedByAnUpdateThenWritten",
            [](test::TestVault &tv) {
                tv.remove(QStringLiteral("Projekt/n1.md"));
                Vault(tv.root()).buildIndex(QSet<QString> { tv.path(QStringLiteral("Projekt/n1.md")) });
                tv.write(QStringLiteral("Projekt/n5.md"), "- [ ] neu geschrieben #neu\n");
            } },
        RebuildCase { "FolderRenamed",
            [](test::TestVault &tv) { tv.rename(QStringLiteral("Projekt"), QStringLiteral("Projekt 2")); } },
        // A folder moved away and another put in its place under the same name: none of its notes
        // is reported on its own.
        RebuildCase { "FolderReplacedUnderItsName",
            [](test::TestVault &tv) {
                tv.rename(QStringLiteral("Projekt"), QStringLiteral("Alt"));
                const QString outside = tv.root() + QStringLiteral("/../draussen");
                test::writeFile(outside + QStringLiteral("/n3.md"), "- [ ] von draussen #neu\n");
                ASSERT_TRUE(QDir().rename(outside, tv.path(QStringLiteral("Projekt"))));
            } },
        RebuildCase { "AddedInNewFolders",
            [](test::TestVault &tv) { tv.write(QStringLiteral("Neu/Tief/unten.md"), "- [ ] tief #neu\n"); } },
        RebuildCase { "OnlyTheDateChanged",
            [](test::TestVault &tv) {
                tv.touch(QStringLiteral("Projekt/n3.md"));
                tv.write(QStringLiteral("oben.md"), "- [x] anders erledigt\n");
            } },
        RebuildCase { "WrittenInTheLargeFolders",
            [](test::TestVault &tv) {
                tv.write(QStringLiteral("Stapel 5/s54.md"), "- [ ] anders #neu\n");
                tv.write(QStringLiteral("Stapel 3/Unter/s1200.md"), "- [ ] dazu\n");
            } }),
        ::testing::Values(0, kManyNotes), ::testing::Values(Watch::none, Watch::watched)),
    [](const auto &row) {
        return std::string(std::get<0>(row.param).name) + (std::get<1>(row.param) ? "AmongMany" : "")
            + (std::get<2>(row.param) == Watch::watched ? "Watched" : "");
    });

namespace {

// A change the watch cannot report by itself, made after a first build under the watch.
struct UnreportedCase
{
    const char *name;
    std::function<void(test::TestVault &)> before; // before the watch and the first build
    std::function<void(test::TestVault &, VaultWatcher &)> change;
};

void PrintTo(const UnreportedCase &c, std::ostream *os)
{
    *os << c.name;
}

class VaultRebuildUnderAWatch : public test::IndexTest, public ::testing::WithParamInterface<UnreportedCase>
{
};

QString outsideOf(const test::TestVault &tv)
{
    return tv.root() + QStringLiteral("/../draussen.md");
}

// Rewrites the file in place (the same inode) with a new date.
void rewriteInPlace(const QString &path, const QByteArray &text, qint64 seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    ASSERT_TRUE(
        f.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), QFileDevice::FileModificationTime));
}

} // namespace

// Where the watch may have missed a change, the rebuild looks at every note's date itself.
TEST_P(VaultRebuildUnderAWatch, ComesOutAsAFreshBuild)
{
    v.write(QStringLiteral("a.md"), "- [ ] a\n");
    v.write(QStringLiteral("Ordner/b.md"), "- [ ] b\n");
    GetParam().before(v);
    VaultWatcher watch(v.root(), [](const QList<VaultWatcher::Change> &) {});
    ASSERT_TRUE(watch.isActive());
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();

    GetParam().change(v, watch);
    watch.deliverPending();
    const VaultIndex rebuilt = vault.buildIndex();
    EXPECT_EQ(test::contentsOf(rebuilt), test::contentsOf(freshBuild()));
    EXPECT_NE(test::contentsOf(rebuilt), test::contentsOf(before));
}

INSTANTIATE_TEST_SUITE_P(Changes, VaultRebuildUnderAWatch,
    ::testing::Values(
        // A change through a note's other hard link is reported to that name's folder only.
        UnreportedCase { "WrittenThroughASecondName",
            [](test::TestVault &tv) {
                ASSERT_EQ(::link(QFile::encodeName(tv.path(QStringLiteral("Ordner/b.md"))).constData(),
                              QFile::encodeName(outsideOf(tv) + QStringLiteral(".hart")).constData()),
                    0);
            },
            [](test::TestVault &tv, VaultWatcher &) {
                rewriteInPlace(outsideOf(tv) + QStringLiteral(".hart"), "- [ ] anders #neu\n", 1'700'000'000);
            } },
        // A note that is a symbolic link changes with the file it points to.
        UnreportedCase { "ALinkAppearedAndItsTargetChanged", [](test::TestVault &) {},
            [](test::TestVault &tv, VaultWatcher &watch) {
                test::writeFile(outsideOf(tv), "- [ ] draussen\n");
                ASSERT_TRUE(QFile::link(outsideOf(tv), tv.path(QStringLiteral("verweis.md"))));
                watch.deliverPending();
                Vault(tv.root()).buildIndex();
                rewriteInPlace(outsideOf(tv), "- [ ] draussen anders #neu\n", 1'700'000'000);
            } },
        // More events than the kernel queues: the ones after are lost, the note's write among them.
        UnreportedCase { "EventsLostToAFullQueue", [](test::TestVault &) {},
            [](test::TestVault &tv, VaultWatcher &) {
                QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
                ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
                const int queued = limit.readAll().trimmed().toInt();
                ASSERT_GT(queued, 0);
                const QByteArray a = QFile::encodeName(tv.path(QStringLiteral("a.md")));
                const QByteArray b = QFile::encodeName(tv.path(QStringLiteral("Ordner/b.md")));
                // Two files in turn, so that the kernel cannot merge one event into the last.
                for (int i = 0; i <= queued; ++i)
                    ASSERT_EQ(::utimensat(AT_FDCWD, (i % 2 ? a : b).constData(), nullptr, 0), 0);
                rewriteInPlace(
                    tv.path(QStringLiteral("Ordner/b.md")), "- [ ] verloren #neu\n", 1'700'000'000);
            } }),
    [](const auto &row) { return std::string(row.param.name); });
