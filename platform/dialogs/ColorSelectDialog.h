// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colour dialog: starts at a given colour and gives the chosen one on OK.
// Custom colours the user defines stay for the rest of the run once a dialog
// has been confirmed; cancelling puts back the ones it started with. GUI thread only.

#include "engine/graphics/Color.h"

class QWidget;

namespace platform {

class ColorSelectDialog {
  public:
    graphics::TColor color() const { return color_; }
    void setColor(graphics::TColor color) { color_ = color; }

    // Shows the dialog modally; on OK color() is the chosen explicit colour.
    bool execute(QWidget* parent);

  private:
    graphics::TColor color_ = graphics::clBlack;
};

} // namespace platform
