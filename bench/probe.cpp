// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program on the X display and times it as a person sees it: from
// the start to the first time its window is on the screen and to the first
// time it shows a given colour at a given point, then from a window
// manager's close request to the process's end.
//
// usage: bench_probe --name TITLE --at X,Y --rgb RRGGBB [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Prints one line:
//   paint_ms=... view_ms=... cpu_ms=... quit_ms=... hwm_kib=... minflt=... majflt=... exit=...
// where view_ms is when the window named TITLE was first seen viewable (it
// and every window around it mapped), paint_ms when it first showed the
// colour, cpu_ms the processor time the program took from start to end, all
// its threads and any processes it started and waited for, as the kernel
// hands it to the parent that reaps it (wait4), hwm_kib its peak resident
// memory (VmHWM), read just before the close request, and minflt and majflt
// its page faults from start to end, from wait4 too: the minor ones found
// the page in memory, the major ones had to read it from disk. Exits
// non-zero if anything does not happen in time or the program ends with a
// status other than 0.
//
// No window manager is needed: without one the program's window is a child
// of the root, and the close request is the very message a manager sends.
// Under one, the window is found inside the frame the manager put it in,
// and is viewable only once the manager has mapped that frame.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window may go away between being found and being read; that is not an
// error here, only a reason to look again.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_probe: %s\n", why.c_str());
    std::exit(2);
}

struct Options {
    std::string name;
    int x = 0;
    int y = 0;
    unsigned long rgb = 0;
    double timeout = 20;
    std::vector<char *> argv;
};

Options parse(int argc, char *argv[])
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--name" && hasValue) {
            o.name = argv[++i];
        } else if (arg == "--at" && hasValue) {
            if (std::sscanf(argv[++i], "%d,%d", &o.x, &o.y) != 2)
                fail("--at wants X,Y");
        } else if (arg == "--rgb" && hasValue) {
            o.rgb = std::strtoul(argv[++i], nullptr, 16);
        } else if (arg == "--timeout" && hasValue) {
            o.timeout = std::atof(argv[++i]);
        } else {
            fail("unknown argument " + arg);
        }
    }
    for (; i < argc; ++i)
        o.argv.push_back(argv[i]);
    if (o.name.empty() || o.argv.empty())
        fail("usage: bench_probe --name TITLE --at X,Y --rgb RRGGBB [--timeout SECONDS] -- PROGRAM [ARGS...]");
    o.argv.push_back(nullptr);
    return o;
}

std::optional<std::string> windowName(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, AnyPropertyType, &type, &format, &count, &rest,
                           &data)
            == Success
        && data) {
        std::string name(reinterpret_cast<char *>(data), count);
        XFree(data);
        return name;
    }
    char *plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        std::string name(plain);
        XFree(plain);
        return name;
    }
    return std::nullopt;
}

// A window manager puts a program's window into a frame of its own, which
// may hold it a level or two further down; none goes deeper than this.
constexpr int frameDepth = 3;

// The viewable window with this name below `under`: a child of the root
// without a window manager, inside its frame with one. Unmapped windows are
// passed over with all they hold, as nothing inside them is viewable.
Window findWindow(Display *display, const std::string &name, Window under, int depth = frameDepth)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (windowName(display, children[i]) == name)
            found = children[i];
        else if (depth > 1)
            found = findWindow(display, name, children[i], depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<unsigned long> pixelAt(Display *display, Window window, int x, int y)
{
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const Visual *visual = DefaultVisual(display, DefaultScreen(display));
    XDestroyImage(image);
    auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return ((pixel >> shift) & mask) * 255 / (mask ? mask : 1);
    };
    return channel(visual->red_mask) << 16 | channel(visual->green_mask) << 8 | channel(visual->blue_mask);
}

double ms(const timeval &time)
{
    return time.tv_sec * 1e3 + time.tv_usec / 1e3;
}

long statusField(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    }
    return -1;
}

void requestClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

int main(int argc, char *argv[])
{
    const Options options = parse(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the X display");
    XSetErrorHandler(ignoreErrors);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, options.argv[0], nullptr, nullptr, options.argv.data(), environ) != 0)
        fail(std::string("cannot start ") + options.argv[0]);

    // The processor time comes with the reaping: on a busy machine it moves
    // far less than the wall time does.
    rusage usage{};
    auto ended = [pid, &usage](int &status) { return wait4(pid, &status, WNOHANG, &usage) == pid; };
    auto giveUp = [&](const std::string &why) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fail(why);
    };

    // Polled every millisecond: a person sees the window once it is painted,
    // however it got there.
    Window window = 0;
    double viewMs = 0;
    int status = 0;
    for (;;) {
        if (ended(status))
            fail("the program ended before its window showed the colour");
        if (msSince(start) > options.timeout * 1000)
            giveUp("the window did not show the colour in time");
        if (!window) {
            window = findWindow(display, options.name, DefaultRootWindow(display));
            if (window)
                viewMs = msSince(start);
        }
        if (window) {
            const auto pixel = pixelAt(display, window, options.x, options.y);
            if (pixel && *pixel == options.rgb)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double paintMs = msSince(start);

    // What it holds once up and idle is what it holds while in use.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long hwmKib = statusField(pid, "VmHWM");

    const Clock::time_point closing = Clock::now();
    requestClose(display, window);
    for (;;) {
        if (ended(status))
            break;
        if (msSince(closing) > options.timeout * 1000)
            giveUp("the program did not end after the close request");
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double quitMs = msSince(closing);
    XCloseDisplay(display);

    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("paint_ms=%.2f view_ms=%.2f cpu_ms=%.2f quit_ms=%.2f hwm_kib=%ld minflt=%ld majflt=%ld exit=%d\n",
                paintMs, viewMs, ms(usage.ru_utime) + ms(usage.ru_stime), quitMs, hwmKib, usage.ru_minflt,
                usage.ru_majflt, exitCode);
    return exitCode == 0 ? 0 : 1;
}
