// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows metafile record player: walks the records, decodes each one's
// parameters, keeps the device context (objects, saved states, the logical
// window, the clipping area, the current position) and hands what draws to the
// shared shapes, text and SVG painter.

#include "engine/metafile/GdiDeviceContext.h"
#include "engine/metafile/GdiShapes.h"
#include "engine/metafile/GdiSvgPainter.h"
#include "engine/metafile/Metafile.h"
#include "engine/metafile/SvgWriter.h"
#include "engine/metafile/WmfHeader.h"
#include "engine/metafile/WmfRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace metafile {

class WmfPlayer {
  public:
    // width, height: the picture's size in pixels (the metafile's own, or a
    // size it is stretched to).
    WmfPlayer(const Metafile& wmf, const WmfHeader& header, int width, int height);
    WmfPlayer(const WmfPlayer&) = delete; // the painter points into it
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    // The whole drawing as an SVG document. A record too short for its kind is
    // skipped; a record claiming more than the file holds ends playing.
    std::string play();

  private:
    void playRecord(const WmfRecord& r);
    bool playState(const WmfRecord& r);
    bool playObject(const WmfRecord& r);
    bool playClip(const WmfRecord& r);
    void playDrawing(const WmfRecord& r);

    void updateTransform();
    void setWindowExtent(double width, double height);
    GdiFont readFont(const WmfRecord& r) const;
    GdiRegion readRegion(const WmfRecord& r) const;
    void addObject(GdiObject object);
    void selectObject(std::uint16_t index);
    const GdiObject* object(std::uint16_t index) const;

    DrawingBox everything() const;
    std::vector<DrawingBox> regionBoxes(const GdiRegion& region) const;
    DrawingPath regionOutline(const GdiRegion& region) const;
    std::vector<DrawingPoint> points(const WmfRecord& r, std::size_t firstWord, std::size_t count) const;
    void poly(const WmfRecord& r, bool closed);
    void polyPolygon(const WmfRecord& r);
    void arc(const WmfRecord& r);
    void fillRegion(const WmfRecord& r);
    void patBlt(std::uint32_t rop, double left, double top, double width, double height);
    void textOut(const WmfRecord& r);
    void extTextOut(const WmfRecord& r);
    void bitmap(const WmfRecord& r);

    const Metafile& wmf_;
    const WmfHeader header_;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    SvgDocument document_;
    PixelGrid grid_;   // the output's pixels in the drawing
    double pixel_ = 1; // one output pixel in the drawing's units (the mean side)
    GdiDeviceContext dc_;
    std::vector<GdiDeviceContext> saved_;
    std::vector<std::optional<GdiObject>> objects_;
    GdiSvgPainter painter_;
    GdiShapes shapes_;
};

} // namespace metafile
