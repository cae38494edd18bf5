/*
 * Checks whether the probe rightly predicts that a display can be reached, given a set of
 * environment variables and a command line. Each row starts from an environment cleared of display
 * variables, adds its own values and arguments, and compares the answer with the expected one. A
 * local server in a temporary directory plays the Wayland compositor, so it has to be listening
 * before the probe is asked.
 */
#include "ui/shell/DisplayProbe.h"

#include "support/TestEnv.h"

#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

using mirvo::DisplayProbe;
using mirvo::test::ScopedEnv;

namespace {

// "socket" stands for a listening Wayland socket made for the test.
struct ProbeCase
{
    const char *name;
    std::map<QByteArray, QByteArray> environment; // on top of no display variables at all
    // These follow the program name, which the test puts in front itself.
    std::vector<const char *> arguments;
    bool available;
};

void PrintTo(const ProbeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayProbeTest : public ::testing::TestWithParam<ProbeCase>
{
};

TEST_P(DisplayProbeTest, TriesThePlatformsQtWouldTry)
{
    const ProbeCase &c = GetParam();
    QTemporaryDir runtime;
    QLocalServer compositor;
    // Wayland clients look for a named socket inside XDG_RUNTIME_DIR, so the server listens there
    // under the name that "socket" is later replaced with.
    ASSERT_TRUE(compositor.listen(runtime.filePath("wayland-test")));

    // A list builds each guard in place and does not move it when more are added. The guards last
    // until the end of the test body and so cover the probe call.
    std::list<ScopedEnv> environment;
    for (const char *name :
        { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM" })
        environment.emplace_back(name, std::nullopt);
    environment.emplace_back("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The row's values come after the clearing, so they override it.
    for (const auto &[name, value] : c.environment)
        environment.emplace_back(name.constData(), value == "socket" ? QByteArray("wayland-test") : value);

    // The casts give the strings the argument type that main receives.
    std::vector<char *> argv { const_cast<char *>("mirvo") };
    for (const char *a : c.arguments)
        argv.push_back(const_cast<char *>(a));
    EXPECT_EQ(DisplayProbe::available(int(argv.size()), argv.data()), c.available);
}

// A set variable is not enough: a DISPLAY nobody answers counts as none. In "xcb;offscreen" the
// entries are alternatives, so the second one rescues the first, which fails without a DISPLAY.
INSTANTIATE_TEST_SUITE_P(Environments, DisplayProbeTest,
    ::testing::Values(ProbeCase { "NothingSet", {}, { "ui" }, false },
        ProbeCase { "UnreachableX", { { "DISPLAY", ":59999" } }, { "app" }, false },
        ProbeCase { "XcbWithoutDisplay", { { "QT_QPA_PLATFORM", "xcb" } }, {}, false },
        ProbeCase { "OffscreenNeedsNone", { { "QT_QPA_PLATFORM", "offscreen" } }, {}, true },
        ProbeCase { "MinimalNeedsNone", { { "QT_QPA_PLATFORM", "minimal" } }, {}, true },
        ProbeCase { "FallbackAfterXcb", { { "QT_QPA_PLATFORM", "xcb;offscreen" } }, {}, true },
        ProbeCase { "PlatformOptionWins", { { "QT_QPA_PLATFORM", "xcb" } },
            { "app", "-platform", "offscreen" }, true },
        ProbeCase { "WaylandSession", { { "XDG_SESSION_TYPE", "wayland" }, { "WAYLAND_DISPLAY", "socket" } },
            { "ui" }, true },
        ProbeCase {
            "WaylandNamed", { { "QT_QPA_PLATFORM", "wayland" }, { "WAYLAND_DISPLAY", "socket" } }, {}, true },
        ProbeCase { "WaylandNotListening",
            { { "QT_QPA_PLATFORM", "wayland" }, { "WAYLAND_DISPLAY", "wayland-none" } }, {}, false },
        // Outside a Wayland session Qt starts on X11 only.
        ProbeCase { "WaylandOutsideASession", { { "WAYLAND_DISPLAY", "socket" } }, { "app" }, false }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
