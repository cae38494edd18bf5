/*
 * Keeps a log file of transcription runs and the last failure for the interface. A run's report
 * replaces the file and changes the published failure, while a note is only appended and leaves
 * that failure alone. The file is written on the caller's thread under a lock, but the failure
 * normally changes through a call queued to the object's thread, so the two may become visible at
 * different moments.
 */
#include "recording/transcription/TranscriptionLog.h"

#include "platform/paths/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

namespace mirvo {
namespace {

QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

TranscriptionLog::TranscriptionLog(QObject *parent)
    : QObject(parent)
{ }

TranscriptionLog &TranscriptionLog::shared()
{
    // Never deleted, so a worker that still writes while the program ends finds it alive.
    static TranscriptionLog *const instance = [] {
        auto *log = new TranscriptionLog;
        // Its published failure belongs to the main thread, whichever thread wrote first.
        if (auto *app = QCoreApplication::instance())
            log->moveToThread(app->thread());
        return log;
    }();
    return *instance;
}

QString TranscriptionLog::filePath()
{
    const QString folder = platform::Paths::logsDir();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/transkription.log");
}

void TranscriptionLog::record(const QString &step, const QString &reason, const QString &detail)
{
    publish(step + QStringLiteral(": ") + reason);
    replaceFile(QStringLiteral("Mirvo — transcription failed\n") + isoNow() + QStringLiteral("\nStep:   ")
        + step + QStringLiteral("\nReason: ") + reason + QStringLiteral("\n\n") + detail + QLatin1Char('\n'));
}

void TranscriptionLog::recordRun(const QString &summary, const QString &detail)
{
    publish(std::nullopt);
    replaceFile(QStringLiteral("Mirvo — transcription succeeded\n") + isoNow() + QLatin1Char('\n') + summary
        + QStringLiteral("\n\n") + detail + QLatin1Char('\n'));
}

void TranscriptionLog::note(const QString &step, const QString &reason, const QString &detail)
{
    appendToFile(QStringLiteral("\n----\n") + step + QStringLiteral(": ") + reason + QLatin1Char('\n')
        + isoNow() + QStringLiteral("\n\n") + detail + QLatin1Char('\n'));
}

void TranscriptionLog::setLastFailure(const std::optional<QString> &failure)
{
    // An equal failure emits nothing, so the signal stands for a real change.
    if (m_lastFailure == failure)
        return;
    m_lastFailure = failure;
    emit lastFailureChanged();
}

void TranscriptionLog::publish(const std::optional<QString> &failure)
{
    // Without an application object no main event loop would deliver the queued call, so it is
    // made directly. With one, even the main thread goes through the queue, behind failures queued
    // earlier.
    if (QThread::currentThread() == thread() && !QCoreApplication::instance()) {
        setLastFailure(failure);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, failure] { setLastFailure(failure); }, Qt::QueuedConnection);
}

void TranscriptionLog::replaceFile(const QString &text)
{
    const QString path = filePath();
    QMutexLocker lock(&m_fileLock);
    // QSaveFile writes to a temporary file and swaps it in on commit, so a reader does not meet
    // half a report.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

void TranscriptionLog::appendToFile(const QString &text)
{
    const QString path = filePath();
    QMutexLocker lock(&m_fileLock);
    QFile file(path);
    // Appends only to a file that is there; otherwise the note becomes the whole file.
    if (file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(text.toUtf8());
        return;
    }
    QSaveFile fresh(path);
    if (fresh.open(QIODevice::WriteOnly)) {
        fresh.write(text.toUtf8());
        fresh.commit();
    }
}

} // namespace mirvo
