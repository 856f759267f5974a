// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/ColorChangeThread.h"

#include "engine/colour/ProcessBitmap.h"
#include "platform/qt/Application.h"

namespace mirel {

TColorChangeThread::TColorChangeThread(QObject* parent) : QThread(parent)
{
    // Free on end: once the body has returned the object goes, on the GUI thread.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TColorChangeThread::Resume()
{
    start();
}

void TColorChangeThread::Synchronize(void (TColorChangeThread::*step)(StepHandover*))
{
    StepHandover handover{WorkBitmap ? &*WorkBitmap : nullptr, {}};
    emit(this->*step)(&handover);
    if (handover.failure)
        std::rethrow_exception(handover.failure);
}

void TColorChangeThread::run()
{
    QString failure;
    // The working bitmap leaves the run before UnlockControls, but its memory is
    // given back after it: unmapping a large picture takes milliseconds, and the
    // commands should come back as soon as the pass has stopped.
    graphics::Bitmap retired;
    const auto releaseWorkBitmap = [&] {
        retired.swap(*WorkBitmap);
        WorkBitmap.reset();
    };
    try {
        Synchronize(&TColorChangeThread::LockControls);
        WorkBitmap.emplace();
        try {
            Synchronize(&TColorChangeThread::CopyShownPicture);
            if (swapPass() && !Terminated())
                Synchronize(&TColorChangeThread::PublishResult);
        } catch (...) {
            releaseWorkBitmap();
            throw;
        }
        releaseWorkBitmap();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = platform::unknownErrorText();
    }
    try {
        Synchronize(&TColorChangeThread::UnlockControls);
    } catch (...) {
        // Unlocking only sets states; nothing is left to undo.
    }
    // The report is posted, not waited for: UnlockControls stays the last step.
    if (!failure.isEmpty())
        emit failed(failure);
}

bool TColorChangeThread::swapPass()
{
    // Both colours are explicit: the window's slots hold nothing else.
    const colour::Rule exchange = colour::windowRule(colour::Operation::Exchange, SwapColor1, SwapColor2);
    return colour::processBitmap(*WorkBitmap, exchange, {false, [this] { return Terminated(); }});
}

} // namespace mirel
