// SPDX-License-Identifier: GPL-2.0-or-later
// Asks weston to maximise, make full screen and minimise each kind of TonsaXP
// window, as a user does: with weston's own keys (a request that starts in the
// compositor) and through the window's state, which is what the buttons Qt
// draws in a title bar on Wayland do. Runs inside a weston session with a seat
// (scripts/wayland-desktop.sh --seat); keys go to weston's X window.
//   window_states_probe FILE.bmp
// Windows: the main window (its minimise comes last: weston gives the keyboard
// focus back to no window after a minimise), the about box, the confirmation
// box and result log of a batch run over FILE (answered No, so FILE is not
// changed), the standard error box and the colour dialog. A window that cannot
// be resized must come back to its own size; any other takes the compositor's
// state and leaves it again on a second request. After each request the window
// draws a frame and waits until the compositor has handled it, so a frame the
// compositor refuses ends the run. Prints "ok: ..." per request; exits 1 with "FAIL: ..."
// when something does not happen within its time.
#include "platform/qt/Application.h"
#include "platform/qt/CompositorSizes.h"
#include "platform/widgets/ColorPanel.h"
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

const std::vector<Request>& requests()
{
    static const std::vector<Request> list{
        {"weston's maximise key", Qt::WindowMaximized, [](QWidget&) { westonKey("super+shift+m"); }},
        {"weston's full-screen key", Qt::WindowFullScreen, [](QWidget&) { westonKey("super+shift+f"); }},
        {"the title bar's maximise button", Qt::WindowMaximized,
         [](QWidget& w) { titleBarButton(w, Qt::WindowMaximized); }},
    };
    return list;
}

// Sends each request to window and checks the outcome.
void requestStates(QWidget& window, const QString& name)
{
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
        waitFor(step + QStringLiteral(": the compositor's state"), [&] { return reached; });
        // A frame drawn in that state: the compositor refuses one of the wrong
        // size and ends the program.
        frameShown(window, step);
        if (fixed) {
            waitFor(step + QStringLiteral(": back to its own size"), [&] {
                return window.windowState() == Qt::WindowNoState && window.size() == own;
            });
        } else {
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

// Every request to a dialog; it is closed afterwards.
void requestDialogStates(QWidget& window, const QString& name)
{
    requestStates(window, name);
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
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: window_states_probe FILE.bmp\n");
        return 2;
    }
    const QString file = arguments.at(1);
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
        minimise(MainForm, QStringLiteral("the main window"));
        // Every request has been taken: that is what this probe checks. Its
        // own teardown with a minimised window once took over a minute under
        // load, so it ends here rather than through the event loop.
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}
