/*
 * Checks what saving a configuration does on disk: the folders it creates, the file mode, the way
 * an old file is replaced and the error when the folder cannot be made. Each test saves a small
 * configuration into a temporary home and looks at the result through the decoder, the raw bytes
 * or a listing of the folder. Old files that decode are replaced, while undecodable ones are kept
 * under another name.
 */
#include "core/config/Config.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirvo;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

namespace {

// The vault path is stored unchecked, so tests can use made-up paths such as "/first" to tell one
// save from the next.
Config minimal(const QString &vault)
{
    Config c;
    c.vaultPath = vault;
    c.targetCalendarName = QStringLiteral("Mirvo");
    c.defaultDurationMinutes = 30;
    return c;
}

mode_t modeOf(const QString &path)
{
    // Zeroed first, because a failed stat is reported without ending the function; it then returns
    // 0 instead of random bits.
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Drops the file type and keeps the permission bits: 0100600 becomes 0600.
    return st.st_mode & 07777;
}

QStringList entries(const QString &dir)
{
    // Hidden entries are included so that a leftover temporary file with a leading dot would show
    // up too.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ConfigSave, CreatesTheFolderAndWritesForTheUserOnly)
{
    TempHome home;
    // Under this mask a file created with the usual 0666 would end up as 0644, so 0600 has to come
    // from the save itself. The mask belongs to the whole process and is put back right after the
    // save; the check in between does not abort the test, so the reset is reached.
    const mode_t oldMask = ::umask(022);
    ScopedEnv dir("MIRVO_CONFIG_DIR", (home.path() + "/deep/er/conf").toUtf8());
    EXPECT_TRUE(minimal(home.path()).save().ok());
    ::umask(oldMask);
    const QString file = home.path() + QStringLiteral("/deep/er/conf/config.json");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(modeOf(file), mode_t(0600));
    EXPECT_EQ(Config::read(), minimal(home.path()));
}

TEST(ConfigSave, ReplacesTheFileAtomically)
{
    TempHome home;
    const QString file = Config::path();
    EXPECT_TRUE(minimal(QStringLiteral("/first")).save().ok());
    // Loosened on purpose, since a file left at 0600 could not show whether the old mode is
    // carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // A second name for the old file: a write in place would change what it shows too.
    const QString other = home.path() + QStringLiteral("/old-config.json");
    // Both names share one file until the save. Renaming a new file over config.json leaves the
    // old content under the second name, which is why it must still show "/first".
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);

    EXPECT_TRUE(minimal(QStringLiteral("/second")).save().ok());
    EXPECT_EQ(Config::read()->vaultPath, QStringLiteral("/second"));
    EXPECT_EQ(Config::decode(test::readFile(other))->vaultPath, QStringLiteral("/first"));
    EXPECT_EQ(modeOf(file), mode_t(0600)) << "a looser mode of the old file is not carried over";
    EXPECT_EQ(entries(QFileInfo(file).absolutePath()), QStringList { QStringLiteral("config.json") })
        << "no temporary file is left behind";
}

TEST(ConfigSave, AReadableFileIsSimplyReplaced)
{
    TempHome home;
    // Decodable, even though its vault no longer exists: that is no reason to keep it.
    home.write(QStringLiteral(".config/mirvo/config.json"),
        R"({"vaultPath": "/gone", "targetCalendarName": "A", "defaultDurationMinutes": 5, "extra": 1})");
    EXPECT_TRUE(minimal(home.path()).save().ok());
    EXPECT_EQ(entries(home.filePath(QStringLiteral(".config/mirvo"))),
        QStringList { QStringLiteral("config.json") });
    EXPECT_EQ(Config::read(), minimal(home.path()));
}

TEST(ConfigSave, AnUnreadableFileIsKeptBesideIt)
{
    TempHome home;
    const QByteArray broken = R"({"vaultPath": "/v", "liveRender": "yes"})";
    home.write(QStringLiteral(".config/mirvo/config.json"), broken);
    EXPECT_TRUE(minimal(home.path()).save().ok());
    const QString kept = Config::path() + QStringLiteral(".unreadable");
    EXPECT_EQ(test::readFile(kept), broken);
    EXPECT_EQ(Config::read(), minimal(home.path()));

    // Saving again leaves the kept file alone.
    EXPECT_TRUE(minimal(QStringLiteral("/other")).save().ok());
    // The second save met a readable file, so it had nothing to put aside.
    EXPECT_EQ(test::readFile(kept), broken);

    // A second unreadable file never replaces the one kept before.
    const QByteArray brokenAgain = "{ not json";
    test::writeFile(Config::path(), brokenAgain);
    EXPECT_TRUE(minimal(home.path()).save().ok());
    EXPECT_EQ(test::readFile(kept), broken);
    const QStringList files = entries(home.filePath(QStringLiteral(".config/mirvo")));
    // The three are config.json, the first kept file and the new one. The test fixes only the
    // beginning of the new name, so the loop finds it by leaving out the two known names.
    ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
    QStringList keptNow;
    for (const QString &f : files) {
        if (f != u"config.json" && f != u"config.json.unreadable")
            keptNow << f;
    }
    // Must stop the test when it fails, as the lines below use the first element.
    ASSERT_EQ(keptNow.size(), 1);
    EXPECT_TRUE(keptNow[0].startsWith(QStringLiteral("config.json.unreadable"))) << keptNow[0].toStdString();
    EXPECT_EQ(test::readFile(home.filePath(QStringLiteral(".config/mirvo/") + keptNow[0])), brokenAgain);
    EXPECT_EQ(Config::read(), minimal(home.path()));
}

TEST(ConfigSave, AFolderThatCannotBeMadeFails)
{
    TempHome home;
    // A regular file in the path makes creating the folder fail whatever the user's rights are,
    // whereas a write-protected folder would not stop root.
    home.write(QStringLiteral("blocker"), "a file where a folder should be");
    ScopedEnv dir("MIRVO_CONFIG_DIR", (home.path() + "/blocker/conf").toUtf8());
    const Done saved = minimal(home.path()).save();
    ASSERT_FALSE(saved.ok()) << "saved into a file";
    // The user reads which folder it was.
    EXPECT_TRUE(saved.error().contains(home.path() + QStringLiteral("/blocker/conf")))
        << saved.error().toStdString();
    // The failed save must not have removed or overwritten the file that was in its way.
    EXPECT_EQ(test::readFile(home.filePath(QStringLiteral("blocker"))),
        QByteArray("a file where a folder should be"));
}

} // namespace
