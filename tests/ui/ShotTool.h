#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace mirvo::test {

// Runs programs on a real X server of their own (Xvfb) and keeps their pictures in
// build/screenshots/, where they stay for a person to look at: the photographing tools of
// tests/tools, the window itself, a test in a process of its own.
struct ShotTool
{
    // What a tool did.
    struct Result
    {
        bool ok = false; // it finished in time and exited normally with 0
        QString out; // what it printed, trimmed
        QString log; // when not ok, why: its exit and all it printed
    };

    static QString xvfbRun() { return QStandardPaths::findExecutable(QStringLiteral("xvfb-run")); }
    static bool available() { return !xvfbRun().isEmpty(); }

    // The folder of the pictures, made when missing.
    static QString folder()
    {
        const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        return dir;
    }
    static QString picture(const QString &name) { return folder() + u'/' + name + QStringLiteral(".png"); }
    static QImage image(const QString &name) { return QImage(picture(name)); }

    // Starts `command` under xvfb-run on one screen of `screen` ("1440x900") and waits up to `ms`
    // for it to end; true when it ended.
    static bool xvfb(QProcess &run, const QString &screen, const QStringList &command, int ms)
    {
        run.start(
            xvfbRun(), QStringList { "-a", "-s", QStringLiteral("-screen 0 %1x24").arg(screen) } + command);
        return run.waitForFinished(ms);
    }

    // Runs a tool with the pictures' folder as its argument, on the X display only and, when a zone
    // is given, on that zone's clock. The pictures it is to take are removed first, so that an old
    // one never passes for a new one.
    static Result run(
        const char *tool, const QString &screen, const QStringList &pictures = {}, const QString &zone = {})
    {
        const QString dir = folder();
        for (const QString &name : pictures)
            QFile::remove(picture(name));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!zone.isEmpty())
            env.insert(QStringLiteral("TZ"), zone);
        process.setProcessEnvironment(env);
        Result result;
        const bool finished = xvfb(process, screen, { QString::fromUtf8(tool), dir }, 60000);
        result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        result.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!result.ok)
            result.log = (finished ? QStringLiteral("exit code %1\n").arg(process.exitCode())
                                   : QStringLiteral("still running after 60 s\n"))
                + result.out + u'\n' + QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Every picture a tool was to take is there, at the size it printed for it (the sizes in
    // order, separated by blanks).
    static void expectPrintedSizes(const Result &run, const QStringList &pictures)
    {
        QStringList sizes;
        for (const QString &name : pictures) {
            const QImage shot = image(name);
            ASSERT_FALSE(shot.isNull()) << name.toStdString();
            sizes << QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height());
        }
        EXPECT_EQ(run.out, sizes.join(u' '));
    }
};

} // namespace mirvo::test
