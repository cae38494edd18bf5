#include "app/MirvoProcess.h"

using mirvo::test::MirvoProcess;

namespace {

struct NoDisplayCase
{
    const char *name;
    QStringList arguments;
    // Variables set on top of an environment without DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE and
    // QT_QPA_PLATFORM.
    std::map<QString, QString> environment;
    const char *role;
};

void PrintTo(const NoDisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase>
{
};

// A window role started where no window can be shown (a console over ssh, a service) says so and
// ends with status 1, as the tray role does without a tray, instead of aborting inside Qt.
TEST_P(NoDisplay, SaysSoOnStandardErrorAndExitsWithOne)
{
    const NoDisplayCase &c = GetParam();
    MirvoProcess mirvo;
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM" })
        mirvo.environment().remove(QString::fromLatin1(name));
    for (const auto &[name, value] : c.environment)
        mirvo.environment().insert(name, value);

    const MirvoProcess::Result r = mirvo.run(c.arguments);
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err.toStdString(),
        std::string("❌ Keine Anzeige verfügbar — „") + c.role
            + "“ braucht eine grafische Arbeitsumgebung (X11 oder Wayland).\n");
}

INSTANTIATE_TEST_SUITE_P(Roles, NoDisplay,
    ::testing::Values(NoDisplayCase { "Tray", { "ui" }, {}, "mirvo ui" },
        NoDisplayCase { "Window", { "app" }, {}, "mirvo app" },
        NoDisplayCase { "WindowWithoutArguments", {}, {}, "mirvo app" },
        // A display that is named but cannot be reached.
        NoDisplayCase { "UnreachableX", { "ui" }, { { "DISPLAY", ":59999" } }, "mirvo ui" },
        NoDisplayCase { "UnreachableXNamedForQt", { "app" },
            { { "DISPLAY", ":59999" }, { "QT_QPA_PLATFORM", "xcb" } }, "mirvo app" },
        NoDisplayCase { "UnreachableWayland", { "app" },
            { { "WAYLAND_DISPLAY", "mirvo-test-none" }, { "XDG_SESSION_TYPE", "wayland" } }, "mirvo app" },
        NoDisplayCase { "UnreachableWaylandNamedForQt", { "ui" },
            { { "WAYLAND_DISPLAY", "mirvo-test-none" }, { "QT_QPA_PLATFORM", "wayland" } }, "mirvo ui" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
