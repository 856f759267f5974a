// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/help/HelpSystem.h"

#include "platform/help/HelpWindow.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform {

namespace {

// The help window, made on the first request and kept until the program quits.
class WindowViewer : public HelpViewer {
public:
    // The QPointer becomes null if the window is destroyed, so the next request creates a new one;
    // deleteLater on aboutToQuit removes the window as the program ends.
    void show(const HelpRequest& request) override
    {
        if (!window_) {
            window_ = new HelpWindow;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_.data(), &QObject::deleteLater);
        }
        window_->showRequest(request);
    }

    HelpWindow* window() const { return window_.data(); }

private:
    QPointer<HelpWindow> window_;
};

struct State {
    WindowViewer windowViewer;
    // Set by setHelpViewer; null selects windowViewer.
    HelpViewer* viewer = nullptr;
    std::optional<HelpRequest> last;
};

State& state()
{
    // Built on first use and shared by every help function in this file.
    static State s;
    return s;
}

void request(HelpRequest r)
{
    State& s = state();
    // The request is recorded before it is shown, so lastHelpRequest sees it whichever viewer is
    // active.
    s.last = r;
    (s.viewer ? s.viewer : &s.windowViewer)->show(r);
}

} // namespace

void contextHelp(int context, const QString& helpFile)
{
    // The text field stays empty for context requests.
    request({HelpRequest::Kind::Context, context, QString(), helpFile});
}

void keywordHelp(const QString& keyword, const QString& helpFile)
{
    request({HelpRequest::Kind::Keyword, 0, keyword, helpFile});
}

void topicHelp(const QString& topic, const QString& helpFile)
{
    request({HelpRequest::Kind::Topic, 0, topic, helpFile});
}

std::optional<HelpRequest> lastHelpRequest()
{
    return state().last;
}

void resetLastHelpRequest()
{
    state().last.reset();
}

HelpWindow* helpWindow()
{
    return state().windowViewer.window();
}

void setHelpViewer(HelpViewer* viewer)
{
    // Only the pointer is stored, so the viewer must outlive its use here.
    state().viewer = viewer;
}

} // namespace platform
