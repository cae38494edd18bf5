// Starts a window program on the X display of $DISPLAY and watches the screen until its picture
// settles: the whole-window half of the note-open benchmark (bench/window-open.sh runs it under
// its own Xvfb and window manager, once for Mirvo and once for the peer editor, in turns).
//
//   window_open [--quiet-ms N] [--timeout-ms N] [--every-ms N] [--shot FILE.ppm] -- PROGRAM ARGS...
//
// The screen is read every few milliseconds (GetImage of the root window) and compared with the
// read before. A change whose extent is at most 4 pixels wide and 100 high is a blinking caret and
// does not count. The picture is final at the last counted change before `--quiet-ms` without
// one. At each read the program's CPU time (utime + stime of /proc/PID/stat: all its threads, the
// ended ones too) and its main thread's (/proc/PID/task/PID/stat) are read, and those of the read
// that saw the last change are the figures. Prints one line:
//   first_ms W final_ms W cpu_ms C main_ms M changes N
// with the wall clock from just before the fork to the first and to the last change. `--shot`
// writes the final picture, to see what was measured.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// utime + stime of a /proc stat file, in milliseconds; -1 when it cannot be read.
double statCpuMs(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // The command name may hold blanks: the fields count from the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Change
{
    bool any = false;
    bool counts = false;
};

Change compare(const uint32_t *a, const uint32_t *b, int width, int height)
{
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t *ra = a + size_t(y) * width, *rb = b + size_t(y) * width;
        if (std::memcmp(ra, rb, size_t(width) * 4) == 0)
            continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < width; ++x) {
            if (ra[x] != rb[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (bottom < 0)
        return {};
    const bool caret = right - left < 4 && bottom - top < 100;
    return { true, !caret };
}

} // namespace

int main(int argc, char **argv)
{
    double quietMs = 1000, timeoutMs = 30000, everyMs = 5;
    std::string shot;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string a = argv[first];
        if (a == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            break;
        if (a == "--quiet-ms")
            quietMs = std::atof(argv[++first]);
        else if (a == "--timeout-ms")
            timeoutMs = std::atof(argv[++first]);
        else if (a == "--shot")
            shot = argv[++first];
        else if (a == "--every-ms")
            everyMs = std::atof(argv[++first]);
    }
    if (first >= argc) {
        std::fprintf(stderr,
            "usage: window_open [--quiet-ms N] [--timeout-ms N] [--every-ms N] [--shot FILE.ppm] -- "
            "PROGRAM ARGS...\n");
        return 2;
    }

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "window_open: no X display\n");
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    auto grab = [&](std::vector<uint32_t> &into) {
        xcb_get_image_reply_t *r = xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, width, height, ~0u), nullptr);
        if (!r)
            return false;
        const int n = xcb_get_image_data_length(r);
        if (r->depth != 24 || n != width * height * 4) {
            std::free(r);
            return false;
        }
        into.resize(size_t(width) * height);
        std::memcpy(into.data(), xcb_get_image_data(r), size_t(n));
        std::free(r);
        return true;
    };

    std::vector<uint32_t> before, now;
    if (!grab(before)) {
        std::fprintf(stderr, "window_open: cannot read the screen (a 24-bit screen is needed)\n");
        return 2;
    }

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("window_open: exec");
        _exit(127);
    }
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    const std::string mainStat = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";

    double firstMs = -1, finalMs = -1, cpuMs = -1, mainMs = -1;
    int changes = 0;
    int status = 0;
    bool ended = false;
    for (;;) {
        const double t = nowMs() - start;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (t > timeoutMs || (firstMs >= 0 && t - finalMs >= quietMs))
            break;
        if (!grab(now))
            break;
        const double seen = nowMs() - start;
        const double cpu = statCpuMs(stat), mainCpu = statCpuMs(mainStat);
        const Change c = compare(before.data(), now.data(), width, height);
        if (c.counts) {
            if (firstMs < 0)
                firstMs = seen;
            finalMs = seen;
            cpuMs = cpu;
            mainMs = mainCpu;
            ++changes;
        }
        before.swap(now);
        usleep(useconds_t(everyMs * 1000));
    }
    if (!ended) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) != pid; ++i)
            usleep(10000);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    xcb_disconnect(x);
    if (!shot.empty()) {
        std::ofstream out(shot, std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        for (const uint32_t p : before) {
            const char rgb[3] = { char(p >> 16), char(p >> 8), char(p) };
            out.write(rgb, 3);
        }
    }
    if (ended || firstMs < 0) {
        std::fprintf(stderr, "window_open: %s\n",
            ended ? "the program ended before its picture settled" : "the picture never changed");
        return 1;
    }
    std::printf("first_ms %.0f final_ms %.0f cpu_ms %.0f main_ms %.0f changes %d\n", firstMs, finalMs, cpuMs,
        mainMs, changes);
    return 0;
}
