#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

// `transkription.log`: the report of the latest transcription run (failure or success) followed by
// the notes written since (speaker identification, minutes). The settings pane shows the last
// failure. Writers may call from any thread and never get an error back; the file is written
// under a lock, one writer at a time.
class TranscriptionLog : public QObject
{
    Q_OBJECT
public:
    static TranscriptionLog &shared();

    // The log file in the program's log folder; asking creates the folder.
    static QString filePath();

    // Replaces the file with a failure report and publishes step + ": " + reason.
    void record(const QString &step, const QString &reason, const QString &detail);
    // Replaces the file with a success report and clears the published failure.
    void recordRun(const QString &summary, const QString &detail);
    // Appends a note below the latest report.
    void note(const QString &step, const QString &reason, const QString &detail);

    // Main thread only.
    const std::optional<QString> &lastFailure() const { return m_lastFailure; }
    void dismissFailure() { setLastFailure(std::nullopt); }

signals:
    void lastFailureChanged();

private:
    explicit TranscriptionLog(QObject *parent = nullptr);
    void setLastFailure(const std::optional<QString> &failure);
    // Publishes on the thread the object lives on (the main thread), after what runs there now.
    void publish(const std::optional<QString> &failure);
    void replaceFile(const QString &text);
    void appendToFile(const QString &text);

    QMutex m_fileLock;
    std::optional<QString> m_lastFailure;
};

} // namespace mirvo
