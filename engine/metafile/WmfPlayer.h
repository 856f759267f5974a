// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows metafile record player: walks the records, decodes each one's
// parameters, keeps the device context (objects, saved states, the logical window
// and the current position) and hands what draws to the SVG painter.

#include "engine/metafile/Metafile.h"
#include "engine/metafile/SvgWriter.h"
#include "engine/metafile/WmfDeviceContext.h"
#include "engine/metafile/WmfHeader.h"
#include "engine/metafile/WmfMapping.h"
#include "engine/metafile/WmfRecord.h"
#include "engine/metafile/WmfSvgPainter.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace metafile {

class WmfPlayer {
  public:
    WmfPlayer(const Metafile& wmf, const WmfHeader& header);
    WmfPlayer(const WmfPlayer&) = delete; // the painter and the mapping point into it
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    // The whole drawing as an SVG document. A record too short for its kind is
    // skipped; a record claiming more than the file holds ends playing.
    std::string play();

  private:
    void playRecord(const WmfRecord& r);
    void setWindowExtent(double width, double height);
    void restoreDc(int which);
    WmfFont readFont(const WmfRecord& r) const;
    void addObject(WmfObject object);
    void selectObject(std::uint16_t index);

    DrawingBox shapeBox(double left, double top, double right, double bottom) const;
    std::vector<DrawingPoint> points(const WmfRecord& r, std::size_t firstWord, std::size_t count) const;
    void lineTo(double x, double y);
    void poly(const WmfRecord& r, bool closed);
    void polyPolygon(const WmfRecord& r);
    void arc(const WmfRecord& r);
    void patBlt(std::uint32_t rop, double height, double width, double top, double left);
    void extTextOut(const WmfRecord& r);
    void text(double x, double y, std::span<const std::uint8_t> bytes, const std::vector<double>& advances);
    void bitmap(const WmfRecord& r);

    const Metafile& wmf_;
    const WmfHeader& header_;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    WmfDeviceContext dc_;
    std::vector<WmfDeviceContext> saved_;
    std::vector<std::optional<WmfObject>> objects_;
    std::optional<WmfMapping> map_;
    SvgDocument document_;
    std::optional<WmfSvgPainter> painter_;
};

} // namespace metafile
