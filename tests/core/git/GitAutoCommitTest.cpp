/*
 * Runs Git::autoCommit against real repositories in a temporary home. The fixture builds a bare
 * remote with two clones; a test changes files in one of them, runs the sequence, and then
 * compares the reported lines and the log of the remote with what it expects. The lines arrive
 * through an output hook that appends to a list under a mutex, so a background sequence can report
 * while the test runs. The hook and the auto-commit switch are static state of Git, so they are
 * set before each test and put back after it. Tests of the background path have to wait for it
 * before they read anything.
 */
#include "core/git/Git.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QMutex>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::TempHome;

namespace {

// A vault cloned from a bare remote, and a second clone standing for another machine. git reads
// its configuration from the temporary HOME only.
class GitAutoCommit : public ::testing::Test
{
protected:
    // The order matters: the configuration comes first because commits need an identity and the
    // push below names the branch main. The first commit is pushed before the second clone is
    // made, so both clones begin with "start" and have an upstream for a plain push.
    void SetUp() override
    {
        home.write(QStringLiteral(".gitconfig"),
            "[user]\n\tname = Test\n\temail = test@example.invalid\n"
            "[init]\n\tdefaultBranch = main\n"
            "[advice]\n\tdetachedHead = false\n");
        git({ "init", "--bare", "-q", remote() }, home.path());
        git({ "clone", "-q", remote(), vault() }, home.path());
        home.write(QStringLiteral("vault/note.md"), "- [ ] A\n");
        git({ "add", "-A" }, vault());
        git({ "commit", "-q", "-m", "start" }, vault());
        git({ "push", "-q", "-u", "origin", "main" }, vault());
        git({ "clone", "-q", remote(), other() }, home.path());

        // The hook captures the fixture, so TearDown has to take it away again before the fixture
        // is destroyed.
        Git::setOutputForTesting([this](const QString &line) {
            QMutexLocker lock(&mutex);
            lines.append(line);
        });
        Git::setAutoCommitEnabled(true);
    }
    void TearDown() override
    {
        // Waiting comes first: a sequence still running would report through a hook that is being
        // removed and work in folders of a fixture about to go away.
        Git::waitForBackgroundForTesting();
        Git::setOutputForTesting({});
        Git::setAutoCommitEnabled(false);
    }

    // Lets tests write arguments as plain literals; it converts them and hands over to the
    // overload below, which does the checking.
    Git::Finished git(std::initializer_list<const char *> args, const QString &folder)
    {
        QStringList list;
        for (const char *a : args)
            list.append(QString::fromUtf8(a));
        return git(list, folder);
    }
    Git::Finished git(const QStringList &args, const QString &folder)
    {
        // A git that ran and failed still has a value here, with its exit status in it, so the
        // status is checked separately and the message shows the command with its output.
        const Git::Finished r = Git::run(args, folder).value();
        EXPECT_EQ(r.status, 0) << args.join(u' ').toStdString() << ": " << r.output.toStdString();
        return r;
    }
    // The subjects of the commits, newest first and one to a line, such as "elsewhere\nstart". It
    // works on the bare remote too, as it needs no working tree.
    QString log(const QString &folder)
    {
        return Git::run({ QStringLiteral("log"), QStringLiteral("--format=%s") }, folder)
            .value()
            .output.trimmed();
    }

    QString remote() const { return home.filePath(QStringLiteral("remote.git")); }
    QString vault() const { return home.filePath(QStringLiteral("vault")); }
    QString other() const { return home.filePath(QStringLiteral("other")); }
    // Empties the list as it reads it, so a second call in one test sees only what was reported
    // since the first.
    QStringList takeLines()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(lines, {});
    }

    TempHome home;
    // Makes git skip the machine's system-wide configuration, whose settings could change the
    // outcome of a test.
    mirvo::test::ScopedEnv noSystemConfig { "GIT_CONFIG_NOSYSTEM", "1" };
    // Guards lines, which the output hook writes and takeLines() empties.
    QMutex mutex;
    QStringList lines;
};

} // namespace

TEST_F(GitAutoCommit, CommitsPullsAndPushes)
{
    home.write(QStringLiteral("vault/note.md"), "- [x] A\n");
    Git::autoCommit(vault(), QStringLiteral("quorvel: Aufgabe erledigt"));
    EXPECT_EQ(takeLines(), (QStringList { "✓ Git: committed", "✓ Git: pushed" }));
    // Read from the remote rather than the vault, so it proves that the push arrived.
    EXPECT_EQ(log(remote()), QStringLiteral("quorvel: Aufgabe erledigt\nstart"));
}

TEST_F(GitAutoCommit, WithNothingToCommitStillPullsAndPushes)
{
    // The other clone pushes first, which leaves the vault one commit behind with no change of its
    // own.
    home.write(QStringLiteral("other/new.md"), "from elsewhere\n");
    git({ "add", "-A" }, other());
    git({ "commit", "-q", "-m", "elsewhere" }, other());
    git({ "push", "-q" }, other());

    Git::autoCommit(vault(), QStringLiteral("quorvel: nichts"));
    // No "committed" line, and the message given above goes unused; the file checked next can only
    // have come with the pull.
    EXPECT_EQ(takeLines(), QStringList { "✓ Git: pushed" });
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("vault/new.md"))));
}

TEST_F(GitAutoCommit, SwitchedOffDoesNothingAndNoRepositoryIsSaid)
{
    // The note is really changed here, so silence and an unchanged log come from the switch and
    // not from a lack of work.
    Git::setAutoCommitEnabled(false);
    home.write(QStringLiteral("vault/note.md"), "- [x] A\n");
    Git::autoCommit(vault(), QStringLiteral("quorvel: aus"));
    EXPECT_TRUE(takeLines().isEmpty());
    EXPECT_EQ(log(vault()), QStringLiteral("start"));

    Git::setAutoCommitEnabled(true);
    home.write(QStringLiteral("plain/n.md"), "x\n");
    Git::autoCommit(home.filePath(QStringLiteral("plain")), QStringLiteral("quorvel: x"));
    EXPECT_EQ(takeLines(), QStringList { "ℹ️  Kein Git-Repo — Auto-Commit übersprungen." });
    // The folder must not be turned into a repository on the way.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("plain/.git"))));
}

// A pull that stops on a conflict is reported with git's own words, the push is still tried, and
// while the rebase waits for the user nothing is committed, so no conflict markers get pushed.
TEST_F(GitAutoCommit, AConflictIsReportedAndAStoppedRebaseNeverCommitted)
{
    // Both clones change the same line of note.md from the same starting commit, so the rebase
    // cannot merge them by itself.
    home.write(QStringLiteral("other/note.md"), "- [ ] A changed elsewhere\n");
    git({ "commit", "-q", "-am", "elsewhere" }, other());
    git({ "push", "-q" }, other());

    home.write(QStringLiteral("vault/note.md"), "- [x] A\n");
    Git::autoCommit(vault(), QStringLiteral("quorvel: Konflikt"));
    const QStringList first = takeLines();
    // An assertion that ends the test, since the two entries are indexed below.
    ASSERT_EQ(first.size(), 2) << first.join(u'\n').toStdString();
    EXPECT_EQ(first[0], QStringLiteral("✓ Git: committed"));
    EXPECT_TRUE(first[1].startsWith(QStringLiteral("⚠️  Git pull: "))) << first[1].toStdString();
    EXPECT_TRUE(first[1].contains(QStringLiteral("CONFLICT"))) << first[1].toStdString();
    // What git prints ends with a line break, which must not end up in the reported line.
    EXPECT_FALSE(first[1].endsWith(u'\n'));
    EXPECT_EQ(log(remote()), QStringLiteral("elsewhere\nstart"));

    // The commit id is compared rather than the branch's log: a stopped rebase leaves HEAD
    // detached, so a commit made now would move HEAD but not main.
    const QString head
        = Git::run({ QStringLiteral("rev-parse"), QStringLiteral("HEAD") }, vault()).value().output;
    // A new file gives the second run something to commit, so an unmoved HEAD shows a refusal and
    // not an empty commit.
    home.write(QStringLiteral("vault/later.md"), "later\n");
    Git::autoCommit(vault(), QStringLiteral("quorvel: später"));
    const QStringList second = takeLines();
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("⚠️  Git: Rebase oder Merge läuft")));
    EXPECT_EQ(
        Git::run({ QStringLiteral("rev-parse"), QStringLiteral("HEAD") }, vault()).value().output, head);
    EXPECT_EQ(log(remote()), QStringLiteral("elsewhere\nstart"));
}

TEST_F(GitAutoCommit, BackgroundSequencesRunOneAfterAnotherInOrder)
{
    home.write(QStringLiteral("vault/a.md"), "a\n");
    Git::autoCommitInBackground(vault(), QStringLiteral("quorvel: eins"));
    // The first sequence takes a.md, so the second finds nothing to commit and only pushes: three
    // lines in all. Run the other way round, the log would show "zwei" instead of "eins".
    Git::autoCommitInBackground(vault(), QStringLiteral("quorvel: zwei"));
    Git::waitForBackgroundForTesting();
    EXPECT_EQ(log(remote()), QStringLiteral("quorvel: eins\nstart"));
    EXPECT_EQ(takeLines(), (QStringList { "✓ Git: committed", "✓ Git: pushed", "✓ Git: pushed" }));
}

TEST_F(GitAutoCommit, AVeryLargeOutputStillFinishes)
{
    QDir().mkpath(home.filePath(QStringLiteral("vault/many")));
    // Each added file prints a line of about 40 characters, so 3000 of them give roughly 120,000.
    // That is more than a pipe usually holds: a run that waited for git to end before reading its
    // output would hang here.
    for (int i = 0; i < 3000; ++i)
        mirvo::test::writeFile(
            home.filePath(QStringLiteral("vault/many/note-with-a-long-name-%1.md").arg(i)), "x\n");
    const Git::Finished r
        = Git::run({ QStringLiteral("add"), QStringLiteral("-A"), QStringLiteral("--verbose") }, vault())
              .value();
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(r.output.size(), 100'000);
    // Everything is already staged by the add above; the sequence must still see it as something
    // to commit.
    Git::autoCommit(vault(), QStringLiteral("quorvel: viele"));
    EXPECT_EQ(takeLines(), (QStringList { "✓ Git: committed", "✓ Git: pushed" }));
}

TEST(GitRun, AProgramThatCannotStartFailsWithTheReason)
{
    TempHome home;
    // With only the temporary home on the search path no git is found, so this is a failure to
    // start, which gives an error and no exit status.
    mirvo::test::ScopedEnv path("PATH", home.path().toUtf8());
    const auto ran = Git::run({ QStringLiteral("status") }, home.path());
    ASSERT_FALSE(ran.ok());
    EXPECT_FALSE(ran.error().isEmpty());
}

// A write that a killed process left unfinished is a hidden temporary file beside the note; it
// never reaches the repository, in the vault's root or further down.
TEST_F(GitAutoCommit, LeftOverTemporaryFilesAreNeverCommitted)
{
    home.write(QStringLiteral("vault/.note.md.a1B2c3.mirvo-save"), "half a note");
    home.write(QStringLiteral("vault/Sub/.deep.md.x9Y8z7.mirvo-save"), "half");
    home.write(QStringLiteral("vault/Sub/deep.md"), "- [ ] B\n");
    Git::autoCommit(vault(), QStringLiteral("quorvel: neu"));
    const QString tracked = Git::run({ QStringLiteral("ls-files") }, vault()).value().output;
    // The new note shows that a commit was made at all. ls-files sorts by bytes, so the capital S
    // comes before the small n.
    EXPECT_EQ(tracked.split(u'\n', Qt::SkipEmptyParts), (QStringList { "Sub/deep.md", "note.md" }));
}
