#pragma once

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

// What the photographing tools share: letting the X server draw, and taking the picture.
namespace mirvo::shot {

// Dates, numbers and the interface in German.
inline void speakGerman()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Localization::setActiveLanguage(QStringLiteral("de"));
}

// Whose names the dates on the picture carry: German, or those of the system's locale.
enum class ShotDates { german, system };

// The picture's file named on the command line, with the interface and numbers in German (and the
// dates too, unless told otherwise); none when no file is named.
inline std::optional<QString> germanShotFile(int argc, char **argv, ShotDates dates = ShotDates::german)
{
    if (argc < 2)
        return std::nullopt;
    speakGerman();
    if (dates == ShotDates::german)
        CalendarService::setDisplayLocale(QStringLiteral("de_DE"));
    return QString::fromLocal8Bit(argv[1]);
}

// How a German shot tool starts: the application, with Adwaita's icons where the desktop's theme
// lacks one, and the picture's file or folder from the command line (none without).
class GermanShotApp
{
public:
    GermanShotApp(int &argc, char **argv, ShotDates dates = ShotDates::german)
        : m_app(argc, argv)
    {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        m_target = germanShotFile(argc, argv, dates);
    }

    const std::optional<QString> &target() const { return m_target; }

private:
    QApplication m_app;
    std::optional<QString> m_target;
};

// A window in a neutral grey for floating panels to be photographed on.
inline void paintBackdrop(QWidget &window)
{
    QPalette backdrop = window.palette();
    backdrop.setColor(QPalette::Window, QColor(0xB8, 0xBE, 0xC8));
    window.setPalette(backdrop);
    window.setAutoFillBackground(true);
}

// Gives a panel on the backdrop the desktop's own colours, set explicitly so that it does not
// inherit the backdrop's grey.
inline void keepDesktopColours(QWidget &panel)
{
    QPalette own = QGuiApplication::palette();
    own.setColor(QPalette::Window, own.color(QPalette::Window));
    panel.setPalette(own);
}

// The image as the bytes of a PNG file.
inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Turns the event loop until the condition holds or `ms` have passed.
inline void turnUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Turns the event loop until what was shown is on the screen: every shown window exposed, and the
// screen the same before and after a further 150 ms of events (the last repaint, a fade or a
// layout put off to the next turn has come through). `ms` bounds the wait: a screen that keeps
// changing (a blinking caret caught twice, a live meter) is photographed as it is then.
inline void settle(int ms)
{
    const QDeadlineTimer deadline(ms);
    turnUntil(
        [] {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            return std::all_of(windows.begin(), windows.end(),
                [](const QWindow *w) { return !w->isVisible() || w->isExposed(); });
        },
        ms);
    QImage before;
    while (!deadline.hasExpired()) {
        const QDeadlineTimer step(std::min<qint64>(150, deadline.remainingTime()));
        while (!step.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QImage now = screen ? screen->grabWindow(0).toImage() : QImage();
        if (!now.isNull() && now == before)
            return;
        before = now;
    }
}

// Photographs an area of the screen the window is on into `file`.
inline QPixmap grab(const QWidget &window, const QRect &area, const QString &file)
{
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    shot.save(file);
    return shot;
}

// Puts the window titled "Mirvo" at the screen's top-left corner at the given size, shows it and
// lets it draw.
inline void showAtOrigin(QWidget &window, QSize size)
{
    window.setWindowTitle(QStringLiteral("Mirvo"));
    window.resize(size);
    window.move(0, 0);
    window.show();
    settle(800);
}

// Photographs the window without its frame as it is now, into `file`; the picture's size as "WxH".
inline QString shootNow(const QWidget &window, const QString &file)
{
    const QPixmap shot = grab(window, window.geometry(), file);
    return QStringLiteral("%1x%2").arg(shot.width()).arg(shot.height());
}

// Photographs the window without its frame once it has been drawn, into `file`, and prints the
// picture's size.
inline void shootInside(const QWidget &window, const QString &file)
{
    settle(1500);
    const QPixmap shot = grab(window, window.geometry(), file);
    std::printf("%dx%d\n", shot.width(), shot.height());
}

} // namespace mirvo::shot
