#include "../work/ManualScheduler.h"
#include "support/TestEnv.h"

#include "core/appstate/WatcherPause.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace mirvo;
using mirvo::test::TempHome;

namespace {

struct EchoCase
{
    const char *name;
    // What happens to the written note (at `path`) after the program's own write.
    std::function<void(const QString &path, test::ManualScheduler &clock)> then;
    const char *asked; // the path the watcher reports, relative to the note's folder
    bool ownEcho;
};

void PrintTo(const EchoCase &row, std::ostream *os)
{
    *os << row.name;
}

// Another program puts a file of the same size and modification time in the note's place, as a
// sync client that keeps the server's time does.
void replacedAlike(const QString &path, test::ManualScheduler &)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat written;
    ASSERT_EQ(::stat(name.constData(), &written), 0);
    const QString other = path + QStringLiteral(".other");
    mirvo::test::writeFile(other, "B\n");
    const struct timespec times[2] = { written.st_atim, written.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), name.constData()), 0);
}

class WatcherPauseEcho : public testing::TestWithParam<EchoCase>
{
};

TEST_P(WatcherPauseEcho, TellsTheOwnWriteFromAnotherProgramsChange)
{
    const EchoCase &c = GetParam();
    TempHome home;
    test::ManualScheduler clock;
    WatcherPause pause(clock);
    // Many written files before it, as a pass over a vault leaves them; the oldest have expired.
    for (int i = 0; i < 300; ++i) {
        pause.noteWrite(home.write(QStringLiteral("v/n%1.md").arg(i), "x\n"));
        clock.advance(10);
    }
    const QString path = home.write(QStringLiteral("v/Note.md"), "A\n");
    pause.noteWrite(path);
    c.then(path, clock);
    EXPECT_EQ(pause.isOwnEcho(home.filePath(QStringLiteral("v/") + c.asked)), c.ownEcho);
}

INSTANTIATE_TEST_SUITE_P(Cases, WatcherPauseEcho,
    testing::Values(EchoCase { "TheNoteAsWritten", [](const QString &, auto &) {}, "Note.md", true },
        EchoCase { "TheTemporaryFileOfTheWrite", [](const QString &, auto &) {}, "Note.md.Ab12Cd", true },
        EchoCase { "AnEarlierWriteStillInThePause", [](const QString &, auto &) {}, "n250.md", true },
        EchoCase { "AnEarlierWritePastThePause", [](const QString &, auto &) {}, "n0.md", false },
        EchoCase { "ReplacedAlikeByAnotherProgram", replacedAlike, "Note.md", false },
        EchoCase { "WrittenAgainByAnotherProgram",
            [](const QString &path, auto &) { mirvo::test::writeFile(path, "AB\n"); }, "Note.md", false },
        EchoCase { "AfterThePause",
            [](const QString &, test::ManualScheduler &clock) { clock.advance(WatcherPause::kPauseMs); },
            "Note.md", false },
        EchoCase { "ATemporaryFileOfNoWrite", [](const QString &, auto &) {}, "Other.md.Ab12Cd", false }),
    [](const testing::TestParamInfo<EchoCase> &row) { return std::string(row.param.name); });

} // namespace
