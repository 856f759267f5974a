// SPDX-License-Identifier: GPL-2.0-or-later
// Reads what an X server holds about the windows of a desktop session, from
// outside the programs under test:
//   desktop_watch [--display D] owner SELECTION
//       exit 0 when SELECTION (e.g. _NET_WM_CM_S0, held by a compositor) has an owner
//   desktop_watch [--display D] opacity SECONDS
//       prints, one line each as it arrives, every change of
//       _NET_WM_WINDOW_OPACITY on top-level windows created after the start, and
//       their mapping and unmapping:
//         <ms> 0x<window> opacity <0..255>|none
//         <ms> 0x<window> mapped|unmapped
//       Opacity is the server's 32-bit value scaled to 0..255 and rounded. The
//       first line of a window is its value when the watch reached it.
//   desktop_watch [--display D] state WINDOW add|remove|toggle STATE [STATE]
//       asks the window manager to change WINDOW's _NET_WM_STATE (e.g.
//       _NET_WM_STATE_MAXIMIZED_VERT), as a pager or a desktop's task bar does
//   desktop_watch [--display D] iconify WINDOW
//       asks the window manager to minimise WINDOW (WM_CHANGE_STATE)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point started;

long long elapsedMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
}

void report(Window window, const char* what)
{
    std::printf("%lld 0x%lx %s\n", elapsedMs(), window, what);
    std::fflush(stdout);
}

// Programs' own windows carry WM_CLASS; the window manager's frames do not
// (openbox copies the opacity onto its frames, which would double every line).
// A window once seen with it is remembered: by the time a loaded watcher
// reads a window's unmapping, its program may have destroyed it.
std::set<Window> clientWindows;

bool isClientWindow(Display* display, Window window)
{
    if (clientWindows.count(window) != 0)
        return true;
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0)
        return false;
    XFree(hint.res_name);
    XFree(hint.res_class);
    clientWindows.insert(window);
    return true;
}

void reportOpacity(Display* display, Window window, Atom opacity)
{
    if (!isClientWindow(display, window))
        return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, opacity, 0, 1, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data);
    char line[64];
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 1) {
        // Format-32 data arrive as longs whatever their width on the wire.
        const auto value = static_cast<unsigned long>(*reinterpret_cast<unsigned long*>(data)) & 0xFFFFFFFFUL;
        std::snprintf(line, sizeof line, "opacity %ld", std::lround(double(value) * 255.0 / 4294967295.0));
    } else {
        std::snprintf(line, sizeof line, "opacity none");
    }
    if (data)
        XFree(data);
    report(window, line);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // A window may vanish between its announcement and our request.
    return 0;
}

int watchOpacity(Display* display, double seconds)
{
    const Window root = DefaultRootWindow(display);
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    pollfd watched{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < until) {
        if (XPending(display) == 0) {
            poll(&watched, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root && !event.xcreatewindow.override_redirect) {
                const Window w = event.xcreatewindow.window;
                XSelectInput(display, w, PropertyChangeMask | StructureNotifyMask);
                // Whatever was set before we listened shows in the current value.
                reportOpacity(display, w, opacity);
            }
            break;
        case PropertyNotify:
            if (event.xproperty.atom == opacity)
                reportOpacity(display, event.xproperty.window, opacity);
            else if (event.xproperty.atom == XA_WM_CLASS)
                isClientWindow(display, event.xproperty.window);
            break;
        case MapNotify:
            if (event.xmap.event == event.xmap.window && isClientWindow(display, event.xmap.window))
                report(event.xmap.window, "mapped");
            break;
        case UnmapNotify:
            if (event.xunmap.event == event.xunmap.window && isClientWindow(display, event.xunmap.window))
                report(event.xunmap.window, "unmapped");
            break;
        default:
            break;
        }
    }
    return 0;
}

// A client message to the root window, where the window manager listens.
void sendToWindowManager(Display* display, Window window, const char* type, const long (&data)[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

int changeState(Display* display, int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return -1;
    const std::string how = argv[1];
    const long action = how == "remove" ? 0 : how == "add" ? 1 : how == "toggle" ? 2 : -1;
    if (action < 0)
        return -1;
    const auto window = static_cast<Window>(std::strtoul(argv[0], nullptr, 0));
    const long first = static_cast<long>(XInternAtom(display, argv[2], False));
    const long second = argc == 4 ? static_cast<long>(XInternAtom(display, argv[3], False)) : 0;
    // Source 2: a pager or task bar, i.e. the user's own request.
    sendToWindowManager(display, window, "_NET_WM_STATE", {action, first, second, 2, 0});
    return 0;
}

int iconify(Display* display, const char* id)
{
    sendToWindowManager(display, static_cast<Window>(std::strtoul(id, nullptr, 0)), "WM_CHANGE_STATE",
                        {IconicState, 0, 0, 0, 0});
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: desktop_watch [--display D] owner SELECTION | opacity SECONDS\n"
                         "       | state WINDOW add|remove|toggle STATE [STATE] | iconify WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    started = Clock::now();
    int i = 1;
    const char* displayName = nullptr;
    if (i + 1 < argc && std::strcmp(argv[i], "--display") == 0) {
        displayName = argv[i + 1];
        i += 2;
    }
    if (i + 1 >= argc)
        return usage();
    Display* display = XOpenDisplay(displayName);
    if (!display) {
        std::fprintf(stderr, "desktop_watch: cannot open display %s\n", displayName ? displayName : "(DISPLAY)");
        return 1;
    }
    const std::string command = argv[i];
    int result = 2;
    if (command == "owner") {
        const Atom selection = XInternAtom(display, argv[i + 1], False);
        result = XGetSelectionOwner(display, selection) != None ? 0 : 1;
    } else if (command == "opacity") {
        result = watchOpacity(display, std::atof(argv[i + 1]));
    } else if (command == "state") {
        result = changeState(display, argc - i - 1, argv + i + 1);
        if (result < 0)
            result = usage();
    } else if (command == "iconify") {
        result = iconify(display, argv[i + 1]);
    } else {
        result = usage();
    }
    XCloseDisplay(display);
    return result;
}
