/*
 * Compares a Files::Folder listing with a map of the entries put on disk, from raw file name to
 * whether it is a real folder. Opening, listing and stepping into a subfolder are checked on the
 * same tree.
 */
#include "platform/files/Files.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <unistd.h>

using mirvo::platform::Files;
using mirvo::test::TempHome;

namespace {

QMap<QByteArray, bool> listed(const Files::Folder &folder)
{
    QMap<QByteArray, bool> out;
    // The callback looks before it inserts, because the map alone would swallow a name given
    // twice.
    EXPECT_TRUE(folder.list([&](const char *name, bool isDirectory) {
        EXPECT_FALSE(out.contains(name)) << name << " twice";
        out.insert(name, isDirectory);
    }));
    return out;
}

} // namespace

// A listing gives every entry once, more than one read of the kernel's takes, hidden ones too,
// and calls only real folders folders: a link to a folder is not one, and cannot be entered.
TEST(FolderList, GivesEveryEntryOnceAndOnlyRealFoldersAsFolders)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("liste"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Unterordner")));
    QMap<QByteArray, bool> expected;
    // Each name takes at least 42 bytes, so the names alone come to more than 50,000 bytes.
    for (int i = 0; i < 1200; ++i) {
        const QString name = QStringLiteral("Eine recht lange Notiz mit der Nummer %1.md").arg(i);
        mirvo::test::writeFile(root + u'/' + name, "x");
        expected.insert(QFile::encodeName(name), false);
    }
    mirvo::test::writeFile(root + QStringLiteral("/.versteckt"), "x");
    mirvo::test::writeFile(root + QStringLiteral("/M\u00e4rz.md"), "x");
    const QByteArray raw = QFile::encodeName(root);
    // The target is relative to the link's own folder, so this one leads to the real Unterordner;
    // the next leads nowhere and must still be listed.
    ASSERT_EQ(::symlink("Unterordner", (raw + "/ordnerlink").constData()), 0);
    ASSERT_EQ(::symlink("nirgends", (raw + "/weg.md").constData()), 0);
    expected.insert(".versteckt", false);
    expected.insert(QFile::encodeName(QStringLiteral("M\u00e4rz.md")), false);
    expected.insert("ordnerlink", false);
    expected.insert("weg.md", false);
    expected.insert("Unterordner", true);

    const auto folder = Files::Folder::open(root + u'/');
    ASSERT_TRUE(folder);
    // The slash given to open() is gone, which lets sub() join names with a single one.
    EXPECT_EQ(folder->rawPath(), raw);
    EXPECT_EQ(listed(*folder), expected);
    // Listed again, the same.
    EXPECT_EQ(listed(*folder), expected);

    EXPECT_FALSE(folder->sub("ordnerlink"));
    EXPECT_FALSE(folder->sub("weg.md"));
    EXPECT_FALSE(Files::Folder::open(root + QStringLiteral("/fehlt")));
    const auto sub = folder->sub("Unterordner");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->rawPath(), raw + "/Unterordner");
    // An empty result also shows that "." and ".." are not passed on.
    EXPECT_TRUE(listed(*sub).isEmpty());
}
