#include "ui/shell/DisplayProbe.h"

#include "core/config/QuorvelError.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace mirvo {

namespace {

// The value after "-name" or "--name", read the way QGuiApplication reads its own options.
QByteArray optionValue(int argc, char **argv, const char *name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (!arg || arg[0] != '-')
            continue;
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg + 1, name) == 0)
            value = argv[++i];
    }
    return value;
}

// The platform plugins Qt tries, in its order: the "-platform" option, else QT_QPA_PLATFORM, else
// X11, after Wayland in a Wayland session.
QList<QByteArray> platforms(int argc, char **argv)
{
    QByteArray names = optionValue(argc, argv, "platform");
    if (names.isEmpty())
        names = qgetenv("QT_QPA_PLATFORM");
    if (names.isEmpty())
        names = qgetenv("XDG_SESSION_TYPE") == "wayland" ? QByteArray("wayland;xcb") : QByteArray("xcb");
    QList<QByteArray> out;
    for (const QByteArray &entry : names.split(';'))
        out << entry.split(':').constFirst().trimmed(); // "name:option=value"
    return out;
}

// The same connection Qt's xcb plugin opens (DISPLAY and the X authority included).
bool reachesX(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// The compositor's socket as the Wayland client library finds it.
bool reachesWayland()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true; // a connection handed over by the starting program
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reached;
}

} // namespace

bool DisplayProbe::available(int argc, char **argv)
{
    for (const QByteArray &platform : platforms(argc, argv)) {
        if (platform == "xcb") {
            if (reachesX(optionValue(argc, argv, "display")))
                return true;
        } else if (platform.startsWith("wayland")) {
            if (reachesWayland())
                return true;
        } else {
            return true;
        }
    }
    return false;
}

void DisplayProbe::require(const QString &role, int argc, char **argv)
{
    if (!available(argc, argv)) {
        throw QuorvelError(QStringLiteral("Keine Anzeige verfügbar — „") + role
            + QStringLiteral("“ braucht eine grafische Arbeitsumgebung (X11 oder Wayland)."));
    }
}

} // namespace mirvo
