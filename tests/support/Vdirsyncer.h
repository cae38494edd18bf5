#pragma once

#include "support/TestEnv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace mirvo::test {

// vdirsyncer (Debian package "vdirsyncer") pairing one calendar folder with one CalDAV collection.
// Each object keeps its own status below the temporary HOME, so a second pairing of a fresh folder
// with the same collection starts as a first sync.
class Vdirsyncer
{
public:
    Vdirsyncer(
        const TempHome &home, const QString &name, const QString &calendarPath, const QString &collectionUrl)
        : m_program(QStandardPaths::findExecutable("vdirsyncer"))
        , m_config(home.filePath("vdirsyncer/" + name + ".conf"))
    {
        writeFile(m_config,
            QStringLiteral(
                "[general]\nstatus_path = \"%1/\"\n"
                "[pair blocks]\na = \"blocks_local\"\nb = \"blocks_remote\"\ncollections = null\n"
                "[storage blocks_local]\ntype = \"filesystem\"\npath = \"%2/\"\nfileext = \".ics\"\n"
                "[storage blocks_remote]\ntype = \"caldav\"\nurl = \"%3\"\nusername = \"mirvo\"\n"
                "password = \"\"\n")
                .arg(home.filePath("vdirsyncer/" + name + "-status"), calendarPath, collectionUrl)
                .toUtf8());
    }

    bool installed() const { return !m_program.isEmpty(); }

    // Discovers the pair and syncs it both ways; true when both steps exit cleanly.
    bool sync() const { return run({ "discover" }) && run({ "sync" }); }

private:
    bool run(const QStringList &args) const
    {
        QProcess p;
        p.setProgram(m_program);
        p.setArguments(QStringList { "-c", m_config } + args);
        p.start();
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_program;
    QString m_config;
};

} // namespace mirvo::test
