// Helper programs end with the program: a real parent process, started as the program starts its
// helpers, is killed with SIGKILL, and its helper must not outlive it.
#include "recording/transcription/StandIn.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace mirvo {
namespace {

using test::TempHome;

// Whether the process is gone; a zombie nobody reaped yet counts as gone.
bool ended(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

struct Parent
{
    const char *name;
    // What the parent is asked to start; the helper's process id comes back through `pidOf`.
    QStringList (*arguments)(const TempHome &home);
    qint64 (*pidOf)(const TempHome &home, QProcess &parent);
};

QStringList transcriptionHelper(const TempHome &home)
{
    // The helper keeps its process id across exec, so the id it writes is the one that must end.
    const QString helper = test::writeStandIn(home, "whisper-cli",
        "echo $$ > \"$HOME/helper.pid.part\"; mv \"$HOME/helper.pid.part\" \"$HOME/helper.pid\"\n"
        "exec sleep 600\n");
    return { QStringLiteral("runner"), helper, QStringLiteral("-f"), QStringLiteral("x.wav") };
}

qint64 pidFromFile(const TempHome &home, QProcess &)
{
    const QString file = home.filePath("helper.pid");
    if (!test::waitUntil([&] { return QFile::exists(file); }, 20000))
        return 0;
    return test::readFile(file).trimmed().toLongLong();
}

QStringList languageModelHelper(const TempHome &home)
{
    return { QStringLiteral("llama"), QStringLiteral(MIRVO_LLAMA_STANDIN),
        home.write("models/model.gguf", "GGUF") };
}

qint64 pidFromOutput(const TempHome &, QProcess &parent)
{
    QByteArray said;
    test::waitUntil(
        [&] {
            said += parent.readAllStandardOutput();
            return said.contains("pid ") && said.endsWith('\n');
        },
        20000);
    const qsizetype at = said.indexOf("pid ");
    return at < 0 ? 0 : said.mid(at + 4, said.indexOf('\n', at) - at - 4).toLongLong();
}

class HelperLifetime : public testing::TestWithParam<Parent>
{
};

TEST_P(HelperLifetime, TheHelperEndsWhenItsProgramIsKilled)
{
    TempHome home;
    QProcess parent;
    parent.start(QStringLiteral(MIRVO_HELPER_PARENT), GetParam().arguments(home));
    ASSERT_TRUE(parent.waitForStarted());
    const qint64 helper = GetParam().pidOf(home, parent);
    ASSERT_GT(helper, 0) << parent.readAllStandardError().toStdString();
    ASSERT_FALSE(ended(helper));

    ::kill(pid_t(parent.processId()), SIGKILL);
    ASSERT_TRUE(parent.waitForFinished());

    const bool gone = test::waitUntil([&] { return ended(helper); }, 10000);
    if (!gone)
        ::kill(pid_t(helper), SIGKILL);
    EXPECT_TRUE(gone) << "the helper " << helper << " outlived its program";
}

INSTANTIATE_TEST_SUITE_P(Helpers, HelperLifetime,
    testing::Values(Parent { "SpeechToTextOnAWorker", &transcriptionHelper, &pidFromFile },
        Parent { "LanguageModelServer", &languageModelHelper, &pidFromOutput }),
    [](const testing::TestParamInfo<Parent> &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
