#include "platform/files/Files.h"
#include "support/TestEnv.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mirvo::platform::Files;
using mirvo::test::writeFile;

namespace {

// A reader of many files reads them all into one buffer: each read gives exactly that file, with
// the stamp of the file it read, whatever the buffer held before; a failed read leaves it empty.
TEST(FilesRead, IntoAReusedBufferGivesEachFileExactly)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("gross.md"));
    const QString small = dir.filePath(QStringLiteral("klein.md"));
    const QString empty = dir.filePath(QStringLiteral("leer.md"));
    const QHash<QString, QByteArray> written {
        { big, QByteArray(70000, 'x') + "\nEnde" },
        { small, "- [ ] kurz\n" },
        { empty, "" },
    };
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        writeFile(it.key(), it.value());

    QByteArray bytes;
    for (const QString &path : { big, small, empty, small, big }) {
        SCOPED_TRACE(path.toStdString());
        const auto stamp = Files::read(path, bytes);
        const auto whole = Files::read(path);
        ASSERT_TRUE(stamp && whole);
        EXPECT_EQ(bytes, written.value(path));
        EXPECT_EQ(bytes, whole->bytes);
        EXPECT_EQ(*stamp, whole->stamp);
    }

    QString error;
    EXPECT_FALSE(Files::read(dir.filePath(QStringLiteral("fehlt.md")), bytes, &error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Files::read(dir.path(), bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

// A note read by its name in its open folder gives what reading it by path gives, for a name
// outside ASCII too, and fails as that read fails.
TEST(FilesRead, ByNameInTheWalkedFolderAsByPath)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Größe.md")), "- [ ] ü\n");
    writeFile(dir.filePath(QStringLiteral("plain.md")), QByteArray(9000, 'y'));
    std::shared_ptr<const Files::Folder> folder;
    QStringList names;
    ASSERT_TRUE(Files::walk(dir.path(), [&](const Files::Entry &e) {
        folder = e.folder();
        names.append(e.name());
        return false;
    }));
    ASSERT_EQ(names.size(), 2);
    names.append(QStringLiteral("fehlt.md"));
    QByteArray bytes;
    QByteArray byPath;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto stamp = folder->read(name, bytes);
        const auto stampByPath = Files::read(dir.filePath(name), byPath);
        ASSERT_EQ(stamp.has_value(), stampByPath.has_value());
        EXPECT_EQ(bytes, byPath);
        if (stamp) {
            EXPECT_EQ(*stamp, *stampByPath);
            EXPECT_EQ(folder->stamp(name), stamp);
        }
    }
}

} // namespace
