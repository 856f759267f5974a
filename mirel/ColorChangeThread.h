// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TColorChangeThread: one colour-swap run away from the GUI thread. It is
// created suspended, given its two colours, resumed once, and deletes itself
// after its last step. It knows no window: its four GUI-thread steps
// (LockControls, CopyShownPicture, PublishResult, UnlockControls) are signals
// that its owner connects with Qt::BlockingQueuedConnection, so each runs on
// the GUI thread while the worker waits; between them the worker touches only
// its own bitmap and fields.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Color.h"

#include <QThread>

#include <atomic>
#include <exception>
#include <optional>

namespace mirel {

// What a GUI-thread step is handed and hands back: the working bitmap (to fill,
// or to take the result from) and the failure the step raised, if any.
struct StepHandover {
    graphics::Bitmap* workBitmap = nullptr;
    std::exception_ptr failure;
};

class TColorChangeThread : public QThread {
    Q_OBJECT
  public:
    // Created suspended: nothing runs until Resume. GUI thread.
    explicit TColorChangeThread(QObject* parent = nullptr);

    // Before Resume only. GUI thread.
    void SetSwapColor1(graphics::TColor color) { SwapColor1 = color; }
    void SetSwapColor2(graphics::TColor color) { SwapColor2 = color; }

    void Resume();
    // The stop request; any thread, any time. Seen at the end of the current row.
    void Terminate() { terminated_.store(true, std::memory_order_release); }
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }

  signals:
    // The GUI-thread steps, emitted on the worker thread, in this order:
    // LockControls; CopyShownPicture (fill the working bitmap); PublishResult
    // (take it over) unless stopped; UnlockControls always last. A receiver
    // that fails stores the failure in the handover; the worker raises it again.
    void LockControls(mirel::StepHandover* handover);
    void CopyShownPicture(mirel::StepHandover* handover);
    void PublishResult(mirel::StepHandover* handover);
    void UnlockControls(mirel::StepHandover* handover);
    // A run that failed, after UnlockControls; not waited for.
    void failed(const QString& message);

  protected:
    // The thread body. Worker thread.
    void run() override;

  private:
    // Emits a step and rethrows the failure its receiver reported.
    void Synchronize(void (TColorChangeThread::*step)(StepHandover*));
    // The pixel pass; false when a stop was seen at the end of a row.
    bool swapPass();

    std::optional<graphics::Bitmap> WorkBitmap;
    graphics::TColor SwapColor1 = graphics::clBlack;
    graphics::TColor SwapColor2 = graphics::clWhite;
    std::atomic<bool> terminated_{false};
};

} // namespace mirel
