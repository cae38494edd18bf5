#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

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

    static QString xvfbServer() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }
    static bool available() { return !xvfbServer().isEmpty(); }

    // The folder of the pictures, made when missing.
    static QString folder()
    {
        const QString dir = QStringLiteral(MIRVO_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        return dir;
    }
    static QString picture(const QString &name) { return folder() + u'/' + name + QStringLiteral(".png"); }
    static QImage image(const QString &name) { return QImage(picture(name)); }

    // Starts `command` on an X server of its own with one screen of `screen` ("1440x900"), in the
    // environment set on `run` (or this process's), and waits up to `ms` for it to end; true when it
    // ended. The server picks a free display itself and names it (-displayfd). xvfb-run -a guesses
    // one from the lock files in /tmp instead: tests started at the same moment guessed the same
    // one, and each was refused by the other's server ("no X display"). When the server does not
    // start, the command runs without a display and fails as it would on a machine without one.
    static bool xvfb(QProcess &run, const QString &screen, const QStringList &command, int ms)
    {
        QProcess server;
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(xvfbServer(),
            { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", QStringLiteral("%1x24").arg(screen) });
        QByteArray number;
        const QDeadlineTimer ready(30000);
        while (!number.contains('\n') && !ready.hasExpired()
            && server.waitForReadyRead(int(ready.remainingTime())))
            number += server.readAllStandardOutput();
        QProcessEnvironment env = run.processEnvironment().isEmpty()
            ? QProcessEnvironment::systemEnvironment()
            : run.processEnvironment();
        env.remove(QStringLiteral("XAUTHORITY"));
        if (number.contains('\n')) {
            env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
        } else {
            env.remove(QStringLiteral("DISPLAY"));
            std::fprintf(stderr, "Xvfb did not start\n");
        }
        run.setProcessEnvironment(env);
        run.start(command.first(), command.mid(1));
        const bool finished = run.waitForFinished(ms);
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished();
        }
        return finished;
    }

    // Runs a tool with the pictures' folder as its argument, on the X display only and, when a zone
    // is given, on that zone's clock, for at most `ms`. The pictures it is to take are removed
    // first, so that an old one never passes for a new one.
    static Result run(const char *tool, const QString &screen, const QStringList &pictures = {},
        const QString &zone = {}, int ms = 60000)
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
        const bool finished = xvfb(process, screen, { QString::fromUtf8(tool), dir }, ms);
        result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        result.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!result.ok)
            result.log = (finished ? QStringLiteral("exit code %1\n").arg(process.exitCode())
                                   : QStringLiteral("still running after %1 s\n").arg(ms / 1000))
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
