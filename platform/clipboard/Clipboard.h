// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A bitmap on the system clipboard: whether one is offered, taking it as a
// device-dependent bitmap, putting one there. GUI thread only.

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Errors.h"

#include <QObject>

#include <stdexcept>

namespace platform {

// The clipboard could not give or take a bitmap. Its texts are the window
// layer's own (translated by Qt), so it is no engine failure.
class EClipboardError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// True when the clipboard offers an image now (asks the clipboard's owner).
bool clipboardHasBitmap();

// The clipboard's image as a device-dependent bitmap (it reports pixel format 0,
// as a bitmap handed over by the system does). EClipboardError when the
// clipboard offers no image or the image cannot be read.
graphics::Bitmap clipboardBitmap();

// Puts the bitmap's colours on the clipboard as an image other programs can paste.
void setClipboardBitmap(const graphics::Bitmap& bitmap);

// Remembers whether the clipboard offers a bitmap and refreshes that only when
// the clipboard announces a change, so asking on every idle pass costs no
// round trip to another program.
class ClipboardBitmapWatch : public QObject {
    Q_OBJECT
  public:
    explicit ClipboardBitmapWatch(QObject* parent = nullptr);
    bool offersBitmap() const { return offers_; }

  private:
    void refresh();
    bool offers_ = false;
};

} // namespace platform
