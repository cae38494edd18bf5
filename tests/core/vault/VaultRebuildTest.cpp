#include "core/vault/Vault.h"

#include "VaultTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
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

// Notes besides the changed ones: none, or enough in large folders (one with a subfolder among its
// notes) that the listing's dates are taken by several threads at once.
constexpr int kManyNotes = 1200;

class VaultRebuild : public test::IndexTest,
                     public ::testing::WithParamInterface<std::tuple<RebuildCase, int>>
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
    const Vault vault(v.root());
    const VaultIndex before = vault.buildIndex();
    const QStringList beforeTitles = titles(before);

    std::get<0>(GetParam()).change(v);
    const VaultIndex rebuilt = vault.buildIndex();
    const VaultIndex fresh = freshBuild();
    EXPECT_EQ(test::contentsOf(rebuilt), test::contentsOf(fresh));
    // The notes keep the listing's order, however the listing was spread over threads.
    EXPECT_EQ(urls(rebuilt), urls(fresh));
    EXPECT_NE(titles(rebuilt), beforeTitles);
    EXPECT_EQ(titles(before), beforeTitles);
    // Nothing changed since: the next build hands out the same index.
    EXPECT_EQ(vault.buildIndex(), rebuilt);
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
        RebuildCase { "WrittenInTheLargeFolders",
            [](test::TestVault &tv) {
                tv.write(QStringLiteral("Stapel 5/s54.md"), "- [ ] anders #neu\n");
                tv.write(QStringLiteral("Stapel 3/Unter/s1200.md"), "- [ ] dazu\n");
            } }),
        ::testing::Values(0, kManyNotes)),
    [](const auto &row) {
        return std::string(std::get<0>(row.param).name) + (std::get<1>(row.param) ? "AmongMany" : "");
    });
