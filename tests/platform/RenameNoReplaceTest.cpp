/*
 * Moves a file, a folder and a link with Files::renameNoReplace and checks that a taken name is
 * refused with both items intact. Each test runs for the three kinds, with and without the
 * simulated lack of support in the file system. makeItem() and expectItem() belong together: one
 * writes a mark, the other looks for it at the place where the item should be.
 */
#include "platform/files/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

using mirvo::platform::Files;
using mirvo::test::readFile;
using mirvo::test::TempHome;
using mirvo::test::writeFile;

namespace {

enum class Kind { file, folder, link };

struct RenameCase
{
    const char *name;
    Kind kind;
    // The file system cannot refuse a taken name in the rename itself.
    bool withoutNoReplace;
};

void PrintTo(const RenameCase &c, std::ostream *os)
{
    *os << c.name;
}

class RenameNoReplace : public ::testing::TestWithParam<RenameCase>
{
protected:
    // The switch is static and outlives the test, so TearDown() has to turn it off for whatever
    // runs next in the process.
    void SetUp() override { Files::setRenameNoReplaceUnsupportedForTesting(GetParam().withoutNoReplace); }
    void TearDown() override { Files::setRenameNoReplaceUnsupportedForTesting(false); }

    // The item to move, with something inside to recognise it by.
    QString makeItem(const QString &path) const
    {
        switch (GetParam().kind) {
        case Kind::file:
            writeFile(path, "mine\n");
            break;
        case Kind::folder:
            writeFile(path + "/inside.md", "mine\n");
            break;
        case Kind::link:
            // The target does not exist, so code that follows the link instead of moving the link
            // itself would fail.
            EXPECT_TRUE(QFile::link("target-of-mine.md", path));
            break;
        }
        return path;
    }
    void expectItem(const QString &path) const
    {
        switch (GetParam().kind) {
        case Kind::file:
            EXPECT_EQ(readFile(path), "mine\n");
            break;
        case Kind::folder:
            EXPECT_EQ(readFile(path + "/inside.md"), "mine\n");
            break;
        case Kind::link:
            // Qt returns the target as an absolute path, while the link stores a relative one, so
            // the link's folder is put in front.
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(path).dir().filePath("target-of-mine.md"));
            break;
        }
    }

    TempHome home;
};

TEST_P(RenameNoReplace, MovesTheItemToAFreeName)
{
    const QString from = makeItem(home.filePath("a"));
    const QString to = home.filePath("b");
    EXPECT_EQ(Files::renameNoReplace(from, to), 0);
    // exists() follows links and is false for one that leads nowhere; isSymLink() notices if it
    // stayed behind.
    EXPECT_FALSE(QFileInfo(from).exists() || QFileInfo(from).isSymLink());
    expectItem(to);
}

// The name was free when the caller looked, then another program took it: as a file, and as an
// empty folder, which a plain rename of a folder would replace without a word.
TEST_P(RenameNoReplace, RefusesANameTakenAfterTheCheckAndKeepsBoth)
{
    const QString from = makeItem(home.filePath("a"));
    // One item serves both rounds, since a refused rename must leave it where it was.
    for (const bool folder : { false, true }) {
        const QString to = home.filePath(folder ? "empty folder" : "theirs.md");
        if (folder)
            ASSERT_TRUE(QDir().mkpath(to));
        else
            writeFile(to, "theirs\n");
        EXPECT_EQ(Files::renameNoReplace(from, to), EEXIST) << to.toStdString();
        expectItem(from);
        if (folder)
            EXPECT_TRUE(QFileInfo(to).isDir());
        else
            EXPECT_EQ(readFile(to), "theirs\n");
    }
}

TEST_P(RenameNoReplace, AMissingItemIsAnError)
{
    // The result is the errno value itself, not -1.
    EXPECT_EQ(Files::renameNoReplace(home.filePath("gone"), home.filePath("b")), ENOENT);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("b")));
}

INSTANTIATE_TEST_SUITE_P(Items, RenameNoReplace,
    ::testing::Values(RenameCase { "File", Kind::file, false }, RenameCase { "Folder", Kind::folder, false },
        RenameCase { "Link", Kind::link, false }, RenameCase { "FileWithoutNoReplace", Kind::file, true },
        RenameCase { "FolderWithoutNoReplace", Kind::folder, true },
        RenameCase { "LinkWithoutNoReplace", Kind::link, true }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
