#include "core/git/Git.h"

#include "platform/io/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringDecoder>
#include <QThreadPool>

#include <atomic>
#include <cstdio>

namespace mirvo {

namespace {

std::atomic<bool> g_autoCommit { false };

struct Output
{
    QMutex mutex;
    std::function<void(const QString &)> sink;
};

Output &output()
{
    static Output o;
    return o;
}

void say(const QString &line)
{
    Output &o = output();
    QMutexLocker lock(&o.mutex);
    if (o.sink) {
        o.sink(line);
        return;
    }
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// One worker, so sequences never overlap. Deliberately never destroyed: quitting the program must
// not wait for a push that hangs on the network.
QThreadPool &queue()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("de.mirvo.git"));
        return p;
    }();
    return *pool;
}

// The repository folder: ".git" itself, or where a ".git" file of a linked work tree points.
QString gitDir(const QString &vault)
{
    const QString dotGit = vault + QStringLiteral("/.git");
    const QFileInfo info(dotGit);
    if (info.isDir())
        return dotGit;
    QFile f(dotGit);
    if (!f.open(QIODevice::ReadOnly))
        return dotGit;
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("gitdir:")))
        return dotGit;
    const QString target = line.mid(7).trimmed();
    return QDir(vault).absoluteFilePath(target);
}

// A stopped rebase or merge leaves conflict markers in the files; committing then would record
// and push them.
bool rebaseOrMergeInProgress(const QString &vault)
{
    const QDir dir(gitDir(vault));
    return dir.exists(QStringLiteral("rebase-merge")) || dir.exists(QStringLiteral("rebase-apply"))
        || dir.exists(QStringLiteral("MERGE_HEAD"));
}

} // namespace

bool Git::autoCommitEnabled()
{
    return g_autoCommit.load();
}

void Git::setAutoCommitEnabled(bool enabled)
{
    g_autoCommit.store(enabled);
}

mirvo::Result<Git::Finished> Git::run(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(QStringLiteral("git"));
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return Failure { process.errorString() };
    // Waiting reads the pipe as it fills, so a large output cannot stall git.
    process.waitForFinished(-1);
    const QByteArray bytes = process.readAll();
    Finished r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        r.output = text;
    return r;
}

void Git::autoCommit(const QString &vault, const QString &message)
{
    if (!autoCommitEnabled())
        return;
    if (!QFileInfo::exists(vault + QStringLiteral("/.git"))) {
        say(QStringLiteral("ℹ️  Kein Git-Repo — Auto-Commit übersprungen."));
        return;
    }
    if (rebaseOrMergeInProgress(vault)) {
        say(QStringLiteral(
            "⚠️  Git: Rebase oder Merge läuft — Auto-Commit übersprungen. Bitte Konflikte lösen."));
        return;
    }
    auto tryRun = [&](const QStringList &args) -> std::optional<Finished> {
        mirvo::Result<Finished> ran = run(args, vault);
        if (!ran.ok())
            return std::nullopt;
        return std::move(ran).value();
    };
    // The hidden temporary file of a write that a killed process left behind is no note.
    tryRun({ QStringLiteral("add"), QStringLiteral("-A"), QStringLiteral("--"), QStringLiteral("."),
        QStringLiteral(":(exclude,glob)**/.*")
            + QString::fromLatin1(platform::AtomicWrite::temporarySuffix()) });
    if (const auto commit = tryRun({ QStringLiteral("commit"), QStringLiteral("-m"), message });
        commit && commit->status == 0)
        say(QStringLiteral("✓ Git: committed"));
    if (const auto pull
        = tryRun({ QStringLiteral("pull"), QStringLiteral("--rebase"), QStringLiteral("--autostash") });
        pull && pull->status != 0)
        say(QStringLiteral("⚠️  Git pull: ") + pull->output.trimmed());
    if (const auto push = tryRun({ QStringLiteral("push") }); push && push->status == 0)
        say(QStringLiteral("✓ Git: pushed"));
}

void Git::autoCommitInBackground(const QString &vault, const QString &message)
{
    queue().start([vault, message] { autoCommit(vault, message); });
}

void Git::setOutputForTesting(std::function<void(const QString &)> sink)
{
    Output &o = output();
    QMutexLocker lock(&o.mutex);
    o.sink = std::move(sink);
}

void Git::waitForBackgroundForTesting()
{
    queue().waitForDone();
}

} // namespace mirvo
