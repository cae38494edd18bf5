// The main of every test executable: a neutral environment first (time zone, locale, a private
// HOME for the whole process), then the Qt application object, then the tests.
#include <QLocale>
#include <QTemporaryDir>

#ifdef MIRVO_TEST_GUI
#include "platform/network/NetworkGet.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <gmock/gmock.h>

#include <clocale>
#include <ctime>

int main(int argc, char **argv)
{
    qputenv("TZ", "UTC");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");
    std::setlocale(LC_ALL, "C.UTF-8");
    // Qt reads the system locale once per process, at its first use, and never again: read it now,
    // under the neutral locale, so that a test that sets LC_ALL for a while cannot fix Qt's locale
    // for every test after it.
    (void)QLocale::system();
    qunsetenv("MIRVO_CONFIG_DIR");
    qunsetenv("MIRVO_CALENDAR_DIR");
    qunsetenv("MIRVO_PERF");
    // Tests that read files of the source tree (tables, golden files) find it here.
    if (qEnvironmentVariableIsEmpty("MIRVO_TEST_SOURCE_DIR"))
        qputenv("MIRVO_TEST_SOURCE_DIR", MIRVO_SOURCE_DIR);

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());

#ifdef MIRVO_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The views fetch covers and photos as in the window, which installs Qt Network's transport.
    mirvo::platform::NetworkGet::install();
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
