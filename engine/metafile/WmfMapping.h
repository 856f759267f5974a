// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where a Windows metafile's logical coordinates land in the drawing: the
// placeable box's units counted from 0, through the logical window that the
// device context holds at the moment.

#include "engine/metafile/WmfDeviceContext.h"

#include <cmath>

namespace metafile {

// A rectangle in the drawing's coordinates.
struct DrawingBox {
    double x0, y0, x1, y1;
};

class WmfMapping {
  public:
    // pixelX/pixelY: one output pixel in the drawing's units.
    WmfMapping(const WmfDeviceContext& dc, double boxWidth, double boxHeight, double pixelX, double pixelY)
        : dc_(dc), boxWidth_(boxWidth), boxHeight_(boxHeight), pixelX_(pixelX), pixelY_(pixelY)
    {
    }

    double mapX(double x) const { return (x - dc_.windowX) * boxWidth_ / dc_.windowWidth; }
    double mapY(double y) const { return (y - dc_.windowY) * boxHeight_ / dc_.windowHeight; }
    double scaleX() const { return std::abs(boxWidth_ / dc_.windowWidth); }
    double scaleY() const { return std::abs(boxHeight_ / dc_.windowHeight); }
    // Lines sit on pixel centres, as the old device drew them.
    double lineX(double x) const { return mapX(x) + pixelX_ / 2; }
    double lineY(double y) const { return mapY(y) + pixelY_ / 2; }
    double pixelX() const { return pixelX_; }
    double pixelY() const { return pixelY_; }

  private:
    const WmfDeviceContext& dc_;
    double boxWidth_;
    double boxHeight_;
    double pixelX_;
    double pixelY_;
};

} // namespace metafile
