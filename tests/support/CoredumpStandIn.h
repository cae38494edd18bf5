#pragma once

#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace mirvo::test {

// A `coredumpctl` of the test's own, first on PATH while the object lives. It answers
// "--json=short … list" from list.json, "… list" from list.txt and "… info <pid>" from info-<pid>,
// ending with status 1 where the file is missing (as the real tool does when it found nothing, and
// as an older one does for an option it does not know). Every call is logged in calls; hook.sh, when
// written, runs first at each call.
class CoredumpStandIn
{
public:
    struct Dump
    {
        qint64 pid;
        QString exe;
        QDateTime when;
    };

    CoredumpStandIn()
        : m_path("PATH", (m_dir.path() + QStringLiteral(":") + qEnvironmentVariable("PATH")).toUtf8())
    {
        write(QStringLiteral("coredumpctl"),
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "echo \"$*\" >> \"$here/calls\"\n"
            "[ -f \"$here/hook.sh\" ] && . \"$here/hook.sh\"\n"
            "for last; do :; done\n"
            "case \" $* \" in\n"
            "  *\" --json=short \"*) [ -f \"$here/list.json\" ] || exit 1; cat \"$here/list.json\" ;;\n"
            "  *\" list \"*) [ -f \"$here/list.txt\" ] || exit 1; cat \"$here/list.txt\" ;;\n"
            "  *\" info \"*) [ -f \"$here/info-$last\" ] || exit 1; cat \"$here/info-$last\" ;;\n"
            "  *) exit 1 ;;\n"
            "esac\n");
        QFile::setPermissions(m_dir.filePath(QStringLiteral("coredumpctl")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The dumps in the order the tool lists them (oldest first), as JSON; each with its report.
    void listJson(const QList<Dump> &dumps)
    {
        QByteArray json = "[";
        for (const Dump &d : dumps) {
            if (json.size() > 1)
                json += ',';
            json += QStringLiteral(
                R"({"time":%1,"pid":%2,"uid":1000,"gid":1000,"sig":11,"corefile":"present","exe":"%3","size":4096})")
                        .arg(d.when.toMSecsSinceEpoch() * 1000)
                        .arg(d.pid)
                        .arg(d.exe)
                        .toUtf8();
            info(d);
        }
        write(QStringLiteral("list.json"), json + "]\n");
    }

    // The same as the table of a version without JSON output.
    void listTable(const QList<Dump> &dumps)
    {
        QByteArray table;
        for (const Dump &d : dumps) {
            table += d.when.toLocalTime().toString(QStringLiteral("ddd yyyy-MM-dd HH:mm:ss")).toUtf8()
                + " CET " + QByteArray::number(d.pid) + " 1000 1000 SIGSEGV present " + d.exe.toUtf8()
                + " 4.0K\n";
            info(d);
        }
        write(QStringLiteral("list.txt"), table);
    }

    static QString reportText(const Dump &d)
    {
        return QStringLiteral("           PID: %1 (%2)\n        Signal: 11 (SEGV)\n    Executable: %3\n")
            .arg(d.pid)
            .arg(QFileInfo(d.exe).fileName(), d.exe);
    }

    void hook(const QByteArray &shell) { write(QStringLiteral("hook.sh"), shell); }
    QStringList calls() const
    {
        return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("calls"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder() const { return m_dir.path(); }

private:
    void info(const Dump &d) { write(QStringLiteral("info-%1").arg(d.pid), reportText(d).toUtf8()); }
    void write(const QString &name, const QByteArray &content) { writeFile(m_dir.filePath(name), content); }

    QTemporaryDir m_dir;
    ScopedEnv m_path;
};

} // namespace mirvo::test
