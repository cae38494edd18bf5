#pragma once

#include "ShotTool.h"
#include "support/TestEnv.h"

namespace mirvo::test {

// Runs `mirvo` on a vault under Xvfb (1440 × 900) with the configuration in HOME/conf, presses Down
// `downPresses` times in its window and photographs the screen once it stops changing and the app has gone
// quiet, into build/screenshots/<name>.png, where the picture stays for a person to look at.
struct WindowShot
{
    static bool available() { return ShotTool::available(); }

    // The picture, or a null image with the run's output in `log`.
    // `appArgs` go to `mirvo` (for example "app" and a note to open).
    static QImage take(const TempHome &home, const QString &config, const QString &name, int downPresses,
        QString &log, const QStringList &appArgs = {})
    {
        ScopedEnv configDir("MIRVO_CONFIG_DIR", home.filePath("conf").toUtf8());
        ScopedEnv calendarDir("MIRVO_CALENDAR_DIR", home.filePath("calendars").toUtf8());
        ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
        // The launch's update check reads an empty local file instead of going out to the internet.
        QString local = config;
        if (!local.contains(QStringLiteral("\"updateFeed\"")))
            local.replace(local.indexOf(QLatin1Char('{')), 1,
                QStringLiteral("{\"updateFeed\": \"file:///dev/null\", "));
        home.write("conf/config.json", local.toUtf8());

        const QString out = ShotTool::picture(name);
        QFile::remove(out);
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        const bool finished = ShotTool::xvfb(run, QStringLiteral("1440x900"),
            QStringList { "sh", "-c",
                R"(bin="$0"; grab="$1"; out="$2"; down="$3"; shift 3; "$bin" "$@" & app=$!; "$grab" "$out" Mirvo "$down" $app; status=$?; kill $app; wait $app; exit $status)",
                MIRVO_BINARY, MIRVO_SCREEN_GRAB, out, QString::number(downPresses) }
                + appArgs,
            90000);
        log = QString::fromUtf8(run.readAll());
        if (!finished || run.exitCode() != 0)
            return {};
        return QImage(out);
    }
};

} // namespace mirvo::test
