#pragma once
// TColorChangeThread: one colour-swap run away from the GUI thread. It is
// created suspended, given its two colours, resumed once, and deletes itself
// after its last step. Four steps run on the GUI thread while the worker waits
// (LockControls, CopyShownPicture, PublishResult, UnlockControls); between them
// the worker touches only its own bitmap and fields.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Color.h"

#include <QThread>

#include <atomic>
#include <optional>

namespace mirel {

class TForm1;

class TColorChangeThread : public QThread {
    Q_OBJECT
  public:
    // Created suspended: nothing runs until Resume. GUI thread.
    explicit TColorChangeThread(TForm1& form);

    // Before Resume only. GUI thread.
    void SetSwapColor1(graphics::TColor color) { SwapColor1 = color; }
    void SetSwapColor2(graphics::TColor color) { SwapColor2 = color; }

    void Resume();
    // The stop request; any thread, any time. Seen at the end of the current row.
    void Terminate() { terminated_.store(true, std::memory_order_release); }
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }

  protected:
    // The thread body. Worker thread.
    void run() override;

  private:
    // Runs a step on the GUI thread and waits for it; a failure inside the step
    // is raised again here.
    void Synchronize(void (TColorChangeThread::*step)());
    // The pixel pass; false when a stop was seen at the end of a row.
    bool swapPass();

    // GUI-thread steps.
    void LockControls();
    void CopyShownPicture();
    void PublishResult();
    void UnlockControls();

    TForm1& form_;
    std::optional<graphics::Bitmap> WorkBitmap;
    graphics::TColor SwapColor1 = graphics::clBlack;
    graphics::TColor SwapColor2 = graphics::clWhite;
    std::atomic<bool> terminated_{false};
};

} // namespace mirel
