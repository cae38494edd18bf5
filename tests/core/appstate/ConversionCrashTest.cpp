// A conversion of a task line into a task note in a real process that is killed with SIGKILL
// while it is under way: at the next start the task is there once, either as its line or as its
// note, and nothing the conversion made is left over.
#include "TaskRig.h"

#include "core/appstate/PendingConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

struct CrashCase
{
    const char *name;
    const char *point; // where the process stops to be killed
    const char *lineAfter;
    bool noteKept;
};

void PrintTo(const CrashCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConversionCrash : public testing::TestWithParam<CrashCase>
{
};

// The process stopped itself where the test wanted it (or ended, which the test reports).
bool stoppedOrEnded(const QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype at = text.lastIndexOf(')');
    return at > 0 && text.mid(at + 2, 1) == "T";
}

TEST_P(ConversionCrash, TheNextStartShowsTheTaskOnce)
{
    const CrashCase &c = GetParam();
    TaskRig rig;
    rig.write("a.md", "# A\n- [ ] Review >2026-07-14 !hoch\nend\n");

    QProcess converting;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIRVO_STOP_IN_CONVERSION"), QString::fromLatin1(c.point));
    converting.setProcessEnvironment(env);
    converting.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    converting.start(QStringLiteral(MIRVO_CONVERTING_PROCESS),
        { rig.vault, rig.home.root, QStringLiteral("a.md"), QStringLiteral("1") });
    ASSERT_TRUE(converting.waitForStarted());
    ASSERT_TRUE(test::waitUntil([&] { return stoppedOrEnded(converting); }, 60000));
    ASSERT_EQ(converting.state(), QProcess::Running) << "the conversion ran to its end";
    // The note is made; the crash comes now.
    ASSERT_TRUE(QFileInfo::exists(rig.note("Aufgaben/Review.md")));
    ::kill(pid_t(converting.processId()), SIGKILL);
    ASSERT_TRUE(converting.waitForFinished());

    rig.start();

    EXPECT_EQ(rig.read("a.md").toStdString(), std::string("# A\n") + c.lineAfter + "\nend\n");
    EXPECT_EQ(QFileInfo::exists(rig.note("Aufgaben/Review.md")), c.noteKept);
    EXPECT_EQ(QFileInfo::exists(rig.note("Aufgaben/Aufgaben.base")), c.noteKept);
    EXPECT_EQ(QFileInfo::exists(rig.note("Aufgaben")), c.noteKept);
    EXPECT_EQ(QFileInfo::exists(rig.note("Templates/Task.md")), c.noteKept);
    int shown = 0;
    for (const VaultTask &task : rig.state->tasks().all())
        shown += task.displayTitle() == "Review" ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QDir(PendingConversion::folder()).entryList(QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Kills, ConversionCrash,
    testing::Values(
        CrashCase { "BetweenTheNoteAndItsLine", "beforeLine", "- [ ] Review >2026-07-14 !hoch", false },
        CrashCase { "AfterTheLineWasWritten", "afterLine", "- [[Review]]", true }),
    [](const testing::TestParamInfo<CrashCase> &p) { return std::string(p.param.name); });

} // namespace
