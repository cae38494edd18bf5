/*
 * Keeps the language model's last failure and last successful run in memory for display and writes
 * the newest report to disk. Both recording methods update the fields first, then emit `changed`,
 * then replace the file, so listeners never depend on the disk.
 */
#include "recording/language/LanguageModelLog.h"

#include "platform/paths/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace mirvo {

LanguageModelLog::LanguageModelLog(QObject *parent)
    : QObject(parent)
{ }

LanguageModelLog &LanguageModelLog::shared()
{
    // Initialised once even when threads race for the first call, and never deleted, so references
    // stay valid until the program ends. The move gives the object the application's thread even
    // if another thread asked first.
    static LanguageModelLog *const instance = [] {
        auto *log = new LanguageModelLog;
        if (auto *app = QCoreApplication::instance())
            log->moveToThread(app->thread());
        return log;
    }();
    return *instance;
}

QString LanguageModelLog::logsDirectory()
{
    const QString folder = platform::Paths::logsDir();
    QDir().mkpath(folder);
    return folder;
}

QString LanguageModelLog::filePath()
{
    return logsDirectory() + QStringLiteral("/sprachmodell.log");
}

QString LanguageModelLog::serverLogPath()
{
    return logsDirectory() + QStringLiteral("/sprachmodell-server.log");
}

void LanguageModelLog::record(const QString &step, const QString &reason, const QString &detail)
{
    // m_lastRun stays as it is, so an earlier success remains visible beside the failure.
    m_lastFailure = step + QStringLiteral(": ") + reason;
    emit changed();
    replaceFile(QStringLiteral("Mirvo — language model, error\n")
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QStringLiteral("\nStep:   ") + step
        + QStringLiteral("\nReason: ") + reason + QStringLiteral("\n\n") + detail + QLatin1Char('\n'));
}

void LanguageModelLog::recordRun(const QString &summary)
{
    m_lastFailure.reset();
    m_lastRun = summary;
    emit changed();
    replaceFile(QStringLiteral("Mirvo — language model\n")
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\n') + summary
        + QLatin1Char('\n'));
}

void LanguageModelLog::dismissFailure()
{
    // Without a failure nothing changes, so no signal is sent.
    if (!m_lastFailure)
        return;
    m_lastFailure.reset();
    emit changed();
}

void LanguageModelLog::replaceFile(const QString &text)
{
    // A log that cannot be written loses its report; the published fields still tell.
    QSaveFile file(filePath());
    // QSaveFile writes to a temporary file and puts it in place on `commit`, so a failed write
    // leaves the previous report intact.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

} // namespace mirvo
