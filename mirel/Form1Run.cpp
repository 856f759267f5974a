// SPDX-License-Identifier: GPL-2.0-or-later
// The window's side of a colour-swap run: starting and cancelling it, the
// worker's four GUI-thread steps, and waiting for a run when the window goes.
// GUI thread.

#include "mirel/Form1.h"

#include "mirel/ColorChangeThread.h"
#include "mirel/ImageControl.h"
#include "mirel/NewBitmap.h"
#include "platform/qt/Application.h"
#include "platform/widgets/ColorPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>

namespace mirel {

namespace {

// Runs a step's work, handing a failure back to the waiting worker instead of
// letting it into the event loop.
template <typename Work> void runStep(StepHandover& handover, Work&& work)
{
    try {
        work();
    } catch (...) {
        handover.failure = std::current_exception();
    }
}

} // namespace

void TForm1::setControlsLocked(bool locked)
{
    SetWorking(locked);
    ChangeCancel->setEnabled(locked);
    for (QAction* action :
         {FileOpen, ExitAp, FileSave, FileSaveAs, ColorSelect1, ColorSelect2, ColorChange, Undo, Paste, Copy})
        action->setEnabled(!locked);
    Color1->setEnabled(!locked);
    Color2->setEnabled(!locked);
}

void TForm1::copyShownPicture(graphics::Bitmap& into) const
{
    // The image area's size, white; the picture at its own size from the corner.
    into = newWhiteBitmap(Image1->width(), Image1->height());
    Image1->picture().drawOn(into);
}

void TForm1::publishResult(graphics::Bitmap& result)
{
    // The shown picture takes the result over; the working bitmap is done with.
    Image1->setPicture(std::move(result));
}

void TForm1::connectWorker(TColorChangeThread& worker)
{
    constexpr auto waited = Qt::BlockingQueuedConnection;
    // A cancelled run can still be taking its steps when the next run has
    // started: the window, its commands and its picture belong to the run
    // started last, so a superseded run's steps leave them alone.
    const TColorChangeThread* run = &worker;
    connect(
        &worker, &TColorChangeThread::LockControls, this,
        [this, run](StepHandover* h) {
            if (Worker == run)
                runStep(*h, [&] { setControlsLocked(true); });
        },
        waited);
    connect(
        &worker, &TColorChangeThread::CopyShownPicture, this,
        [this](StepHandover* h) { runStep(*h, [&] { copyShownPicture(*h->workBitmap); }); }, waited);
    connect(
        &worker, &TColorChangeThread::PublishResult, this,
        [this, run](StepHandover* h) {
            if (Worker == run)
                runStep(*h, [&] { publishResult(*h->workBitmap); });
        },
        waited);
    connect(
        &worker, &TColorChangeThread::UnlockControls, this,
        [this, run](StepHandover* h) {
            if (Worker == run)
                runStep(*h, [&] { setControlsLocked(false); });
        },
        waited);
    // A failed run ends in the standard error box, like a failed command.
    connect(
        &worker, &TColorChangeThread::failed, QCoreApplication::instance(),
        [](const QString& message) {
            if (auto* app = platform::Application::instance())
                app->showException(message);
        },
        Qt::QueuedConnection);
}

void TForm1::ColorChangeExecute()
{
    SetWorking(true);
    Worker = new TColorChangeThread;
    connectWorker(*Worker);
    Worker->SetSwapColor1(Color1->color());
    Worker->SetSwapColor2(Color2->color());
    Worker->Resume();
}

void TForm1::ChangeCancelExecute()
{
    SetWorking(false);
    stopWorker();
}

void TForm1::stopWorker()
{
    if (Worker)
        Worker->Terminate();
}

void TForm1::abandonRun()
{
    if (!Worker)
        return;
    // The worker's remaining steps run on this thread, so a local event loop
    // handles them until the worker has finished (or, if it finished just now,
    // until its deferred deletion has run).
    QEventLoop loop;
    connect(Worker, &QThread::finished, &loop, &QEventLoop::quit);
    connect(Worker, &QObject::destroyed, &loop, &QEventLoop::quit);
    stopWorker();
    if (Worker && !Worker->isFinished())
        loop.exec();
}

} // namespace mirel
