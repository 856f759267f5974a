// SPDX-License-Identifier: GPL-2.0-or-later
// Asks the compositor to maximise, make full screen and minimise each kind of
// TonsaXP window, as a user does: with the compositor's own keys (a request
// that starts in the compositor) and through the window's state, which is what
// the buttons Qt draws in a title bar on Wayland do.
//   window_states_probe weston|mutter|kwin|x11 FILE.bmp
// weston: a session with a seat (scripts/wayland-desktop.sh --seat); its keys
// go to weston's X window. mutter: its keys come through its remote-desktop
// session on the session bus (toggle-fullscreen bound to super+f by the
// session script: mutter binds no key to it by default). kwin: the actions of
// its window shortcuts, run through its global-shortcut service. Under mutter
// and kwin Mirel's main window gets the same requests. x11: an X11 desktop
// session (scripts/x11-desktop.sh); the window manager gets the messages a
// task bar sends (_NET_WM_STATE, WM_CHANGE_STATE; desktop_watch sends them),
// and Mirel's main window gets them too.
// Windows: the main window (its minimise comes last: weston gives the keyboard
// focus back to no window after a minimise), the about box, the confirmation
// box and result log of a batch run over FILE (answered No, so FILE is not
// changed), the standard error box and the colour dialog. A window that cannot
// be resized must come back to its own size; any other takes the compositor's
// state and leaves it again on a second request. After each request the window
// draws a frame and waits until the compositor has handled it, so a frame the
// compositor refuses ends the run. Prints "ok: ..." per request; exits 1 with "FAIL: ..."
// when something does not happen within its time.
#include "mirel/Form1.h"
#include "platform/qt/Application.h"
#include "platform/qt/CompositorSizes.h"
#include "platform/widgets/ColorPanel.h"
#include "CompositorKeys.h"
#include "tests/support/FormParts.h"
#include "tonsaxp/AboutBox.h"
#include "tonsaxp/BatchRun.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/MainForm.h"
#include "tonsaxp/ResultForm.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kStepSeconds = 20;

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stdout, "FAIL: %s\n", qPrintable(what));
    std::fflush(stdout);
    std::_Exit(1);
}

enum class Compositor { Weston, Mutter, KWin, X11 };
Compositor compositor = Compositor::Weston;
desktoptest::MutterKeyboard mutterKeyboard;

// One of weston's keys (modifier: the Super key), pressed on weston's window.
void westonKey(const char* keys)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), environment.value(QStringLiteral("WESTON_X_DISPLAY")));
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        fail(QStringLiteral("xdotool key %1").arg(QString::fromLatin1(keys)));
}

void mutterKey(const char* keys)
{
    QString error;
    if (!mutterKeyboard.press(QString::fromLatin1(keys), &error))
        fail(error);
}

void kwinShortcut(const char* name)
{
    QString error;
    if (!desktoptest::KWinShortcuts::invoke(QString::fromLatin1(name), &error))
        fail(error);
}

// Runs desktop_watch with ARGUMENTS (sends a task bar's messages to the X11
// window manager) and returns its output.
QString desktopWatch(const QStringList& arguments)
{
    QProcess watch;
    watch.start(qEnvironmentVariable("DESKTOP_WATCH"), arguments);
    if (!watch.waitForFinished(10000) || watch.exitStatus() != QProcess::NormalExit || watch.exitCode() != 0)
        fail(QStringLiteral("desktop_watch %1").arg(arguments.join(QLatin1Char(' '))));
    return QString::fromLocal8Bit(watch.readAllStandardOutput());
}

QString windowId(QWidget& window)
{
    return QStringLiteral("0x%1").arg(window.winId(), 0, 16);
}

// The window's _NET_WM_STATE as the X server holds it now.
QString netWmState(QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(window), QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        fail(QStringLiteral("xprop _NET_WM_STATE"));
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

void taskBarState(QWidget& window, const char* how, const QStringList& states)
{
    desktopWatch(QStringList{QStringLiteral("state"), windowId(window), QString::fromLatin1(how)} + states);
}

// Runs the event loop until done() holds.
void waitFor(const QString& what, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kStepSeconds * 1000)
            fail(QStringLiteral("waited %1 s for %2").arg(kStepSeconds).arg(what));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

// Returns once the compositor has handled every request the program has sent
// so far; a request it refuses ends the program before then. A round trip on a
// queue of our own, so Qt's own queues and their frame callbacks play no part
// (a loaded compositor may be late with those by seconds).
void compositorCaughtUp(const QString& step)
{
    if (compositor == Compositor::X11) {
        // A round trip to the X server, then every event it had sent.
        QGuiApplication::sync();
        return;
    }
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    if (display == nullptr)
        fail(QStringLiteral("not on Wayland"));
    wl_event_queue* queue = wl_display_create_queue(display);
    const int status = wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
    if (status < 0)
        fail(step + QStringLiteral(": the connection to the compositor failed"));
}

// Draws the window anew and returns once the compositor has taken the frame
// (or refused it).
void frameShown(QWidget& window, const QString& step)
{
    window.repaint();
    compositorCaughtUp(step);
}

struct Request {
    const char* what;
    Qt::WindowState state;
    std::function<void(QWidget&)> send;
};

void titleBarButton(QWidget& window, Qt::WindowState state)
{
    // What a click on the maximise or minimise button of Qt's title bar does.
    QWindow* handle = window.windowHandle();
    handle->setWindowStates(state == Qt::WindowMinimized ? Qt::WindowStates(Qt::WindowMinimized)
                                                          : handle->windowStates() ^ state);
}

// Returns once the X11 window manager has handled every request made before
// the call: it handles them in order, so a state change asked for now and seen
// done comes after them. The state is one that only marks the window (left
// out of pagers): xfwm4 ignores a change of layer on a full-screen window.
void windowManagerCaughtUp(QWidget& window, const QString& step)
{
    const QStringList marker{QStringLiteral("_NET_WM_STATE_SKIP_PAGER")};
    taskBarState(window, "add", marker);
    waitFor(step + QStringLiteral(": the window manager to mark the window"),
            [&] { return netWmState(window).contains(marker.front()); });
    taskBarState(window, "remove", marker);
    waitFor(step + QStringLiteral(": the window manager to unmark the window"),
            [&] { return !netWmState(window).contains(marker.front()); });
}

const std::vector<Request>& requests()
{
    static const std::vector<Request> weston{
        {"weston's maximise key", Qt::WindowMaximized, [](QWidget&) { westonKey("super+shift+m"); }},
        {"weston's full-screen key", Qt::WindowFullScreen, [](QWidget&) { westonKey("super+shift+f"); }},
        {"the title bar's maximise button", Qt::WindowMaximized,
         [](QWidget& w) { titleBarButton(w, Qt::WindowMaximized); }},
    };
    static const std::vector<Request> mutter{
        {"mutter's maximise key", Qt::WindowMaximized, [](QWidget&) { mutterKey("alt+F10"); }},
        {"mutter's full-screen key", Qt::WindowFullScreen, [](QWidget&) { mutterKey("super+f"); }},
        {"the title bar's maximise button", Qt::WindowMaximized,
         [](QWidget& w) { titleBarButton(w, Qt::WindowMaximized); }},
    };
    static const std::vector<Request> kwin{
        {"KWin's maximise shortcut", Qt::WindowMaximized, [](QWidget&) { kwinShortcut("Window Maximize"); }},
        {"KWin's full-screen shortcut", Qt::WindowFullScreen, [](QWidget&) { kwinShortcut("Window Fullscreen"); }},
        {"the title bar's maximise button", Qt::WindowMaximized,
         [](QWidget& w) { titleBarButton(w, Qt::WindowMaximized); }},
    };
    static const std::vector<Request> x11{
        {"a task bar's maximise", Qt::WindowMaximized,
         [](QWidget& w) {
             taskBarState(w, "toggle", {QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"), QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")});
         }},
        {"a task bar's full screen", Qt::WindowFullScreen,
         [](QWidget& w) { taskBarState(w, "toggle", {QStringLiteral("_NET_WM_STATE_FULLSCREEN")}); }},
    };
    switch (compositor) {
    case Compositor::X11:
        return x11;
    case Compositor::Mutter:
        return mutter;
    case Compositor::KWin:
        return kwin;
    case Compositor::Weston:
        break;
    }
    return weston;
}

// Sends each request to window and checks the outcome.
void requestStates(QWidget& window, const QString& name)
{
    // A compositor's keys go to the active window; an X11 task bar's messages
    // name theirs.
    const bool x11 = compositor == Compositor::X11;
    if (!x11)
        waitFor(name + QStringLiteral(" to be active"), [&] { return window.isActiveWindow(); });
    frameShown(window, name);
    const bool fixed = platform::hasFixedSize(window);
    const QSize own = window.size();
    for (const Request& request : requests()) {
        const QString step = name + QStringLiteral(", ") + QString::fromLatin1(request.what);
        bool reached = false;
        const auto connection = QObject::connect(window.windowHandle(), &QWindow::windowStateChanged,
                                                 [&](Qt::WindowState s) { reached = reached || s == request.state; });
        request.send(window);
        // An X11 window manager may refuse a window that cannot be resized;
        // once it has handled the request, the window must be at its own size.
        if (x11)
            windowManagerCaughtUp(window, step);
        if (!x11 || !fixed)
            waitFor(step + QStringLiteral(": the compositor's state"), [&] { return reached; });
        // A frame drawn in that state: the compositor refuses one of the wrong
        // size and ends the program.
        frameShown(window, step);
        if (fixed && x11) {
            // The window manager may grant the state (openbox makes a dialog
            // full screen: at the screen's corner, without its frame) but
            // the window keeps its size; the same message undoes the state.
            waitFor(step + QStringLiteral(": its own size kept"), [&] { return window.size() == own; });
            if (window.windowState() != Qt::WindowNoState) {
                request.send(window);
                windowManagerCaughtUp(window, step);
                waitFor(step + QStringLiteral(": back to the normal state"),
                        [&] { return window.windowState() == Qt::WindowNoState && window.size() == own; });
            }
        } else if (fixed) {
            waitFor(step + QStringLiteral(": back to its own size"), [&] {
                return window.windowState() == Qt::WindowNoState && window.size() == own;
            });
        } else {
            // KWin's shortcuts toggle from the state the window has
            // acknowledged, which its own bookkeeping may hold one commit
            // late: there the window asks for the normal state itself, as
            // its title bar's restore does.
            if (compositor == Compositor::KWin)
                window.windowHandle()->setWindowStates(Qt::WindowNoState);
            else
                request.send(window);
            waitFor(step + QStringLiteral(": back to the normal state"),
                    [&] { return window.windowState() == Qt::WindowNoState; });
        }
        QObject::disconnect(connection);
        frameShown(window, step);
        std::printf("ok: %s\n", qPrintable(step));
        std::fflush(stdout);
    }
}

// Weston hides a minimised window for good and gives the keyboard focus to no
// other window; nothing comes back to say so. The program must merely live on.
void minimise(QWidget& window, const QString& name)
{
    titleBarButton(window, Qt::WindowMinimized);
    compositorCaughtUp(name + QStringLiteral(", the title bar's minimise button"));
    std::printf("ok: %s, the title bar's minimise button\n", qPrintable(name));
    std::fflush(stdout);
}

// The compositor's own minimise (mutter's key, KWin's shortcut): nothing comes
// back to the window but the loss of the keyboard focus (the compositor gives
// it to the window below, or to none).
void minimiseByCompositor(QWidget& window, const QString& name)
{
    waitFor(name + QStringLiteral(" to be active"), [&] { return window.isActiveWindow(); });
    const bool mutter = compositor == Compositor::Mutter;
    const QString step = name + (mutter ? QStringLiteral(", mutter's minimise key") : QStringLiteral(", KWin's minimise shortcut"));
    if (mutter)
        mutterKey("super+h");
    else
        kwinShortcut("Window Minimize");
    waitFor(step + QStringLiteral(": the keyboard focus gone"), [&] { return !window.isActiveWindow(); });
    compositorCaughtUp(step);
    std::printf("ok: %s\n", qPrintable(step));
    std::fflush(stdout);
}

// A task bar's minimise (WM_CHANGE_STATE) on X11: the window manager may hide
// the window or refuse; the program must merely live on.
void iconify(QWidget& window, const QString& name)
{
    const QString step = name + QStringLiteral(", a task bar's minimise");
    desktopWatch({QStringLiteral("iconify"), windowId(window)});
    windowManagerCaughtUp(window, step);
    frameShown(window, step);
    std::printf("ok: %s\n", qPrintable(step));
    std::fflush(stdout);
}

// Every request to a dialog; it is closed afterwards.
void requestDialogStates(QWidget& window, const QString& name)
{
    requestStates(window, name);
    if (compositor == Compositor::X11)
        iconify(window, name);
    else
        minimise(window, name);
}

// Every modal window that appears gets the requests and is then closed, from a
// timer that runs inside the window's own event loop.
class ModalWindows : public QObject {
  public:
    ModalWindows()
    {
        connect(&timer_, &QTimer::timeout, this, &ModalWindows::look);
        timer_.start(20);
    }

    int met() const { return int(met_.size()); }

  private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy_ || modal == nullptr)
            return;
        for (const QPointer<QWidget>& old : met_)
            if (old == modal)
                return;
        busy_ = true;
        met_.emplace_back(modal);
        if (auto* box = qobject_cast<tonsaxp::TAboutBox*>(modal)) {
            requestDialogStates(*box, QStringLiteral("the about box"));
            box->OKButton->click();
        } else if (auto* confirm = qobject_cast<tonsaxp::ConfirmBox*>(modal)) {
            requestDialogStates(*confirm, QStringLiteral("the confirmation box"));
            confirm->button(batch::BatchAnswer::No)->click();
        } else if (auto* log = qobject_cast<tonsaxp::TResultForm*>(modal)) {
            requestDialogStates(*log, QStringLiteral("the result log"));
            log->Button1->click();
        } else if (auto* error = qobject_cast<QMessageBox*>(modal)) {
            requestDialogStates(*error, QStringLiteral("the error box"));
            error->accept();
        } else if (auto* colour = qobject_cast<QColorDialog*>(modal)) {
            requestDialogStates(*colour, QStringLiteral("the colour dialog"));
            colour->reject();
        } else {
            fail(QStringLiteral("an unexpected window: ") + QString::fromLatin1(modal->metaObject()->className()));
        }
        busy_ = false;
    }

    QTimer timer_;
    bool busy_ = false;
    std::vector<QPointer<QWidget>> met_;
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Tonsa for XP"));
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList compositors{QStringLiteral("weston"), QStringLiteral("mutter"), QStringLiteral("kwin"),
                                  QStringLiteral("x11")};
    if (arguments.size() != 3 || !compositors.contains(arguments.at(1))) {
        std::fprintf(stderr, "usage: window_states_probe weston|mutter|kwin|x11 FILE.bmp\n");
        return 2;
    }
    if (arguments.at(1) == QLatin1String("kwin"))
        compositor = Compositor::KWin;
    if (arguments.at(1) == QLatin1String("x11"))
        compositor = Compositor::X11;
    if (arguments.at(1) == QLatin1String("mutter")) {
        compositor = Compositor::Mutter;
        QString error;
        if (!mutterKeyboard.start(&error))
            fail(error);
    }
    const QString file = arguments.at(2);
    tonsaxp::TMainForm MainForm({});
    MainForm.show();

    // Each command shows its windows modally and returns once they have
    // closed; ModalWindows handles them meanwhile.
    ModalWindows modals;
    auto expectMet = [&](int count, const char* after) {
        if (modals.met() != count)
            fail(QStringLiteral("%1 windows met after %2, expected %3").arg(modals.met()).arg(QString::fromLatin1(after)).arg(count));
    };
    QTimer::singleShot(0, &MainForm, [&] {
        // The main window first: it keeps the keyboard focus only until a
        // minimised dialog has taken it away.
        requestStates(MainForm, QStringLiteral("the main window"));
        support::formPart<QAction>(MainForm, "HelpAbout1")->trigger();
        expectMet(1, "the about command");
        tonsaxp::RunBatch(MainForm, {file});
        expectMet(3, "the batch run");
        app.showException(QStringLiteral("probe"));
        expectMet(4, "the error box");
        support::formPart<platform::ColorPanel>(MainForm, "ColorPanel1")->click();
        expectMet(5, "the colour slot");
        if (compositor != Compositor::Weston) {
            // Under weston the test drives the Mirel program itself, through
            // weston's protocol log; the others keep no such log.
            mirel::TForm1 mirelForm({file});
            mirelForm.show();
            requestStates(mirelForm, QStringLiteral("Mirel's main window"));
            mirelForm.close();
            if (compositor == Compositor::X11)
                iconify(MainForm, QStringLiteral("the main window"));
            else
                minimiseByCompositor(MainForm, QStringLiteral("the main window"));
        } else {
            minimise(MainForm, QStringLiteral("the main window"));
        }
        // Every request has been taken: that is what this probe checks. Its
        // own teardown with a minimised window once took over a minute under
        // load, so it ends here rather than through the event loop.
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
