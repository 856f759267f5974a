#include "mirel/ColorChangeThread.h"

#include "platform/widgets/ColorPanel.h"
#include "mirel/ColorSwap.h"
#include "mirel/Form1.h"
#include "mirel/ImageControl.h"
#include "mirel/NewBitmap.h"
#include "platform/qt/Application.h"

#include <QAction>

#include <exception>

namespace mirel {

TColorChangeThread::TColorChangeThread(TForm1& form) : form_(form)
{
    // Free on end: once the body has returned the object goes, on the GUI thread.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TColorChangeThread::Resume()
{
    start();
}

void TColorChangeThread::Synchronize(void (TColorChangeThread::*step)())
{
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &form_,
        [&] {
            try {
                (this->*step)();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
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
        failure = QStringLiteral("不明なエラーが発生しました");
    }
    try {
        Synchronize(&TColorChangeThread::UnlockControls);
    } catch (...) {
        // Unlocking only sets states; nothing is left to undo.
    }
    // The report is posted, not waited for: UnlockControls stays the last step.
    if (!failure.isEmpty())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [failure] {
                if (auto* app = platform::Application::instance())
                    app->showException(failure);
            },
            Qt::QueuedConnection);
}

bool TColorChangeThread::swapPass()
{
    graphics::Bitmap& bitmap = *WorkBitmap;
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        swapColorsInRow(bitmap, y, SwapColor1, SwapColor2);
        if (Terminated())
            return false;
    }
    return true;
}

void TColorChangeThread::LockControls()
{
    form_.SetWorking(true);
    form_.ChangeCancel->setEnabled(true);
    for (QAction* action : {form_.FileOpen, form_.ExitAp, form_.FileSave, form_.FileSaveAs, form_.ColorSelect1,
                            form_.ColorSelect2, form_.ColorChange, form_.Undo, form_.Paste, form_.Copy})
        action->setEnabled(false);
    form_.Color1->setEnabled(false);
    form_.Color2->setEnabled(false);
}

void TColorChangeThread::CopyShownPicture()
{
    // The image area's size, white; the picture at its own size from the corner.
    *WorkBitmap = newWhiteBitmap(form_.Image1->width(), form_.Image1->height());
    form_.Image1->picture().drawOn(*WorkBitmap);
}

void TColorChangeThread::PublishResult()
{
    // The shown picture takes the result over; the working bitmap is done with.
    form_.Image1->setPicture(std::move(*WorkBitmap));
}

void TColorChangeThread::UnlockControls()
{
    form_.SetWorking(false);
    form_.ChangeCancel->setEnabled(false);
    for (QAction* action : {form_.FileOpen, form_.ExitAp, form_.FileSave, form_.FileSaveAs, form_.ColorSelect1,
                            form_.ColorSelect2, form_.ColorChange, form_.Undo, form_.Paste, form_.Copy})
        action->setEnabled(true);
    form_.Color1->setEnabled(true);
    form_.Color2->setEnabled(true);
}

} // namespace mirel
