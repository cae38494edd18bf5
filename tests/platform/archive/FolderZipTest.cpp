/*
 * Packs a small folder with FolderZip::pack and reads the archive back through zipEntries, then
 * checks how it fails. Each test starts from a fresh ZipRig, and the listing of its out folder
 * shows whether anything was left beside the archive.
 */
#include "platform/archive/FolderZip.h"
#include "support/TestEnv.h"
#include "support/ZipEntries.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mirvo::platform::FolderZip;
using mirvo::test::readFile;
using mirvo::test::writeFile;
using mirvo::test::zipEntries;

namespace {

struct ZipRig
{
    // Has to stay the first member: the paths below are initialised from it, and members are
    // initialised in order of declaration.
    QTemporaryDir dir;
    QString source = dir.filePath("Top");
    QString destination = dir.filePath("out/Archive.zip");

    ZipRig()
    {
        writeFile(source + "/a.txt", "alpha\n");
        writeFile(source + "/sub/b.log", "beta ü\n");
        QDir().mkpath(dir.filePath("out"));
    }
    // What lies beside the destination, to see that no temporary file stayed.
    QStringList outFolder() const
    {
        // Hidden entries are included, so a temporary file with a leading dot would show up too.
        return QDir(dir.filePath("out"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST(FolderZip, PacksTheFolderUnderItsOwnNameAndReplacesAnOldFile)
{
    ZipRig rig;
    writeFile(rig.destination, "an older file");
    QString error;
    ASSERT_TRUE(FolderZip::pack(rig.source, rig.destination, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const auto entries = zipEntries(rig.destination);
    ASSERT_TRUE(entries);
    // Folders have entries of their own, with a closing slash and no content.
    const std::map<QString, QByteArray> expected = {
        { "Top/", "" },
        { "Top/a.txt", "alpha\n" },
        { "Top/sub/", "" },
        { "Top/sub/b.log", "beta ü\n" },
    };
    EXPECT_EQ(*entries, expected);
    EXPECT_EQ(rig.outFolder(), QStringList { "Archive.zip" });
}

struct FailureRow
{
    const char *name;
    // Prepares the destination and returns it.
    QString (*destination)(const ZipRig &rig);
};

class FolderZipFailure : public ::testing::TestWithParam<FailureRow>
{
};

TEST_P(FolderZipFailure, SaysWhyAndLeavesTheDestinationAsItWas)
{
    ZipRig rig;
    const QString destination = GetParam().destination(rig);
    // Taken after the row has prepared its destination, so that what the row wrote counts as the
    // state before.
    const QStringList before = rig.outFolder();
    QString error;
    EXPECT_FALSE(FolderZip::pack(rig.source, destination, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rig.outFolder(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderZipFailure,
    ::testing::Values(FailureRow { "DestinationIsAFolder",
                          [](const ZipRig &rig) {
                              // Writing a file below Archive.zip turns that name into a folder
                              // that is not empty.
                              writeFile(rig.destination + "/kept.txt", "kept");
                              return rig.destination;
                          } },
        FailureRow { "FolderOfTheDestinationMissing",
            [](const ZipRig &rig) { return rig.dir.filePath("out/missing/Archive.zip"); } },
        FailureRow { "SourceMissing",
            [](const ZipRig &rig) {
                // The old archive has to outlast a pack that finds no source.
                QDir(rig.source).removeRecursively();
                writeFile(rig.destination, "kept");
                return rig.destination;
            } }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
