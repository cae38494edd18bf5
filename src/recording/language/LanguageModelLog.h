#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace mirvo {

// `sprachmodell.log`: the language model's last report, a failure or a successful run, each
// replacing the file; beside it `sprachmodell-server.log` holds the helper's own output. The
// settings show the last failure and the last run. Main thread.
class LanguageModelLog : public QObject
{
    Q_OBJECT

public:
    static LanguageModelLog &shared();

    // The program's log folder (created when missing) and the two files in it.
    static QString logsDirectory();
    static QString filePath(); // sprachmodell.log
    static QString serverLogPath(); // sprachmodell-server.log

    // A failure report; publishes step + ": " + reason.
    void record(const QString &step, const QString &reason, const QString &detail);
    // A success report; clears the published failure and publishes the summary.
    void recordRun(const QString &summary);

    const std::optional<QString> &lastFailure() const { return m_lastFailure; }
    const std::optional<QString> &lastRun() const { return m_lastRun; }
    void dismissFailure();

signals:
    void changed();

private:
    explicit LanguageModelLog(QObject *parent = nullptr);
    void replaceFile(const QString &text);

    std::optional<QString> m_lastFailure;
    std::optional<QString> m_lastRun;
};

} // namespace mirvo
