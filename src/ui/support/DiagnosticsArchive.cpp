#include "ui/support/DiagnosticsArchive.h"

#include "core/appstate/ConfigPort.h"
#include "core/config/QuorvelError.h"
#include "core/perf/Perf.h"
#include "platform/archive/FolderZip.h"
#include "platform/crash/CrashReports.h"
#include "platform/paths/Paths.h"
#include "recording/capture/RecordingLog.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/support/Diagnostics.h"
#include "ui/support/DiagnosticsPorts.h"
#include "ui/support/DiagnosticsSummary.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace mirvo {

namespace {

QString systemError(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// The work folder holds the user's logs until the archive is packed: no one else may read it.
void makePrivateFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw QuorvelError(systemError(path));
}

// Whatever ends the build, the work folder goes with it; a failure to remove it is ignored.
class WorkFolder
{
public:
    explicit WorkFolder(QString path)
        : m_path(std::move(path))
    {
        makePrivateFolder(m_path);
    }
    ~WorkFolder() { QDir(m_path).removeRecursively(); }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

void writeText(const QString &folder, const QString &name, const QString &text)
{
    const QString path = folder + u'/' + name;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw QuorvelError(path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = text.toUtf8();
    // A full disk shows only in the flush.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw QuorvelError(path + QStringLiteral(": ") + file.errorString());
}

} // namespace

QString DiagnosticsArchive::buildDiagnosticsArchive(const DiagnosticsPorts &ports, const QString &destination)
{
    const QString home = platform::Paths::home();
    const QString folderName = QString::fromLatin1(kFolder);
    // Qt gives no temporary folder when TMPDIR names a missing one: never the file system's root then.
    QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        temporary = QStringLiteral("/tmp");
    const WorkFolder work(
        temporary + u'/' + folderName + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString content = work.path() + u'/' + folderName;
    makePrivateFolder(content);

    writeText(content, QStringLiteral("overview.txt"),
        Diagnostics::clean(DiagnosticsSummary::diagnosticsSummary(ports), home));
    writeText(content, QStringLiteral("configuration.json"),
        Diagnostics::clean(Diagnostics::sanitizedConfig(ports.config.config().encode(), home), home));

    // Lines the recording log has queued belong in its tail.
    RecordingLog::shared().waitForPending();
    const std::pair<const char *, QString> logs[] = {
        { "recording.log", RecordingLog::filePath() },
        { "transcription.log", TranscriptionLog::filePath() },
        { "language-model.log", LanguageModelLog::filePath() },
    };
    for (const auto &[entry, source] : logs)
        writeText(content, QString::fromLatin1(entry),
            Diagnostics::clean(Diagnostics::tail(source, kLogLines), home));
    writeText(content, QStringLiteral("performance.txt"), Diagnostics::clean(PerfStats::report(), home));

    // The crash reports go in as the system tells them.
    const QList<platform::CrashReport> crashes = platform::CrashReports::newest(kCrashReports);
    if (!crashes.isEmpty()) {
        const QString folder = content + QStringLiteral("/crashes");
        makePrivateFolder(folder);
        for (const platform::CrashReport &report : crashes) {
            try {
                writeText(folder, report.name, report.text);
            } catch (const QuorvelError &) {
                // A report that cannot be copied is left out.
            }
        }
    }

    QString error;
    if (!platform::FolderZip::pack(content, destination, &error))
        throw QuorvelError(error);
    return destination;
}

} // namespace mirvo
