// Link resolution and the box-layout log.
#include "ui/editor/StylerVocabulary.h"
#include "ui/editor/BoxLayoutLog.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Each test gets its own folder tree, which QTemporaryDir removes again. Targets are resolved from
// inside "notes", so shared.md lies one level above the note's folder.
class LinkURL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("notes/sub"));
        write(QStringLiteral("notes/my file.md"));
        write(QStringLiteral("shared.md"));
        write(QStringLiteral("notes/run.sh"));
        // The owner's execute bit sets this file apart from the plain ones.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("notes/run.sh")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Returns void because the ASSERT macros need that.
    void write(const QString &rel)
    {
        QFile f(m_dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    std::optional<QUrl> resolve(const char *target) const
    {
        return StylerVocabulary::linkURL(QString::fromUtf8(target), m_dir.filePath(QStringLiteral("notes")));
    }

    QTemporaryDir m_dir;
};

// The scheme is matched without regard to case, and the address keeps its spelling.
TEST_F(LinkURL, WebAndMailAddressesOnly)
{
    EXPECT_EQ(resolve("HTTPS://example.org/a"), QUrl(QStringLiteral("HTTPS://example.org/a")));
    EXPECT_TRUE(resolve("mailto:a@b.de"));
    EXPECT_FALSE(resolve("file:///etc/passwd"));
    EXPECT_FALSE(resolve("javascript:alert(1)"));
}

// Percent escapes are decoded before the file is looked up, and ".." may leave the note's folder.
// A folder, a missing file and an executable one give no link.
TEST_F(LinkURL, ExistingPlainFilesBesideTheNote)
{
    EXPECT_EQ(
        resolve("my%20file.md"), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("notes/my file.md"))));
    EXPECT_EQ(resolve("../shared.md"), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("shared.md"))));
    EXPECT_FALSE(resolve("sub"));
    EXPECT_FALSE(resolve("missing.md"));
    EXPECT_FALSE(resolve("run.sh"));
}

TEST(DebugLog, AppendsLinesToTheLogFolder)
{
    // The switch is read from the environment once; without it nothing has been written.
    const QString log = platform::Paths::logsDir() + QStringLiteral("/kasten.log");
    if (!BoxLayoutLog::isOn()) {
        EXPECT_FALSE(QFile::exists(log));
    }
    // Called whether the switch is on or not: write() itself appends in both cases.
    BoxLayoutLog::write(QStringLiteral("[kasten] one"));
    BoxLayoutLog::write(QStringLiteral("[kasten] two"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checks just the end, since the log may already hold lines when the switch is on.
    EXPECT_TRUE(f.readAll().endsWith("[kasten] one\n[kasten] two\n"));
}

} // namespace
