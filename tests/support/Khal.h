/*
 * Lets a test check calendar files by what another program reads in them: the constructor writes a
 * private configuration, and each query then starts a fresh process with it and returns its output
 * as lines.
 */
#pragma once

#include "support/TestEnv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace mirvo::test {

// khal (Debian package "khal") reading one calendar folder, with a Berlin clock and ISO dates.
class Khal
{
public:
    Khal(const TempHome &home, const QString &calendarPath)
        : m_program(QStandardPaths::findExecutable("khal"))
        , m_config(home.filePath("khal/config"))
    {
        // The number-only placeholders of arg() leave %H, %M and %Y alone, so khal gets them as
        // written. The database sits in the temporary home, apart from the user's own.
        writeFile(m_config,
            QStringLiteral("[calendars]\n[[mirvo]]\npath = %1\ntype = calendar\n"
                           "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                           "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                           "longdatetimeformat = %Y-%m-%d %H:%M\n"
                           "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                           "[default]\ndefault_calendar = mirvo\n[sqlite]\npath = %2\n")
                .arg(calendarPath, home.filePath("khal/khal.db"))
                .toUtf8());
    }

    // Check this before run(): findExecutable() gives an empty path when khal is not on PATH, and
    // then no process can start.
    bool installed() const { return !m_program.isEmpty(); }

    QStringList run(const QStringList &args) const
    {
        QProcess p;
        p.setProgram(m_program);
        // -c is an option of khal itself, so it must come before the subcommand in args.
        p.setArguments(QStringList { "-c", m_config } + args);
        p.start();
        // A timeout or a non-zero exit fails the test but does not end it; the caller still gets
        // whatever was printed.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // One line per event: "yyyy-MM-dd HH:mm-HH:mm title" (the times empty for an all-day event).
    QStringList list(const QString &from, const QString &days) const
    {
        // The empty day format drops the date headings, and run() discards blank lines, so only
        // event lines remain.
        return run({ "list", "--day-format", "", "--format", "{start-date} {start-time}-{end-time} {title}",
            from, days });
    }

private:
    QString m_program;
    QString m_config;
};

} // namespace mirvo::test
