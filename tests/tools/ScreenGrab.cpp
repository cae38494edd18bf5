// A small stand-in for a screenshot tool, for the window test under Xvfb: waits until a top-level
// window with the given title is mapped, optionally presses Down a number of times in it, waits
// until the screen stops changing and writes the root window as PNG. Given the app's process id, it
// also waits until the app stops working: a window can sit unchanged for a moment while the app is
// still reading the vault, and a picture taken then misses what the reading fills in.
//   mirvo_screen_grab OUT.png TITLE DOWN_PRESSES [APP_PID]
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

template<typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T> Reply<T> reply(T *p)
{
    return Reply<T>(p, &std::free);
}

std::string windowName(xcb_connection_t *c, xcb_window_t w)
{
    auto r = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!r)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(r.get())),
        size_t(xcb_get_property_value_length(r.get())));
}

xcb_window_t findWindow(xcb_connection_t *c, xcb_window_t root, const std::string &title)
{
    auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return XCB_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attrs
            = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE && windowName(c, children[i]) == title)
            return children[i];
    }
    return XCB_NONE;
}

xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t sym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < map->keysyms_per_keycode; ++j) {
            if (syms[k * map->keysyms_per_keycode + j] == sym)
                return xcb_keycode_t(setup->min_keycode + k);
        }
    }
    return 0;
}

void sendKey(xcb_connection_t *c, xcb_window_t root, xcb_window_t w, xcb_keycode_t code)
{
    // Distinct, rising times: a release and a press at one time read as the key repeating.
    static xcb_timestamp_t time = 1000;
    for (const uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
        xcb_key_press_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = type;
        e.detail = code;
        e.root = root;
        e.event = w;
        e.same_screen = 1;
        e.time = (time += 100);
        xcb_send_event(c, 1, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
            reinterpret_cast<const char *>(&e));
    }
    xcb_flush(c);
}

QImage grab(xcb_connection_t *c, const xcb_screen_t *screen)
{
    auto image = reply(xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
            screen->height_in_pixels, ~0u),
        nullptr));
    if (!image || image->depth < 24)
        return QImage();
    const QImage view(xcb_get_image_data(image.get()), screen->width_in_pixels, screen->height_in_pixels,
        QImage::Format_RGB32);
    return view.copy();
}

// User and system CPU time of a process, in clock ticks, or -1 once it is gone.
long long cpuTicks(const std::string &pid)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    if (pid.empty() || !std::getline(in, stat))
        return -1;
    // Fields after the command name, which sits in parentheses and may hold spaces.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    const char *p = stat.c_str() + close + 1;
    long long utime = 0, stime = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.png TITLE DOWN_PRESSES [APP_PID]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 3;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QDeadlineTimer deadline(30000);
    xcb_window_t window = XCB_NONE;
    while ((window = findWindow(c, screen->root, argv[2])) == XCB_NONE) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "no window titled %s\n", argv[2]);
            return 4;
        }
        QThread::msleep(100);
    }
    const std::string app = argc == 5 ? argv[4] : "";
    // Quiet: at most 20 ms of CPU over the 400 ms between two pictures.
    const auto stable = [&] {
        QImage last = grab(c, screen);
        long long lastTicks = cpuTicks(app);
        for (;;) {
            QThread::msleep(400);
            QImage next = grab(c, screen);
            const long long ticks = cpuTicks(app);
            const bool quiet = ticks < 0 || ticks - lastTicks <= 2;
            if ((next == last && quiet) || deadline.hasExpired())
                return next;
            last = next;
            lastTicks = ticks;
        }
    };
    stable();
    const xcb_keycode_t down = keycodeOf(c, 0xff54); // XK_Down
    for (int i = 0; i < std::atoi(argv[3]) && down; ++i) {
        sendKey(c, screen->root, window, down);
        QThread::msleep(50);
    }
    const QImage shot = stable();
    xcb_disconnect(c);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not grab the screen\n");
        return 5;
    }
    return 0;
}
