#include "platform/files/Files.h"
#include "support/TestEnv.h"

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
    writeFile(big, QByteArray(70000, 'x') + "\nEnde");
    writeFile(small, "- [ ] kurz\n");
    writeFile(empty, "");

    QByteArray bytes;
    for (const QString &path : { big, small, empty, small, big }) {
        SCOPED_TRACE(path.toStdString());
        const auto stamp = Files::read(path, bytes);
        const auto whole = Files::read(path);
        ASSERT_TRUE(stamp && whole);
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

} // namespace
