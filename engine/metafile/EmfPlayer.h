// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The enhanced metafile record player, built like the Windows metafile player:
// walks the records as the format document defines them, keeps the device
// context (objects, saved states, the page and world transforms, the path in
// progress, the clipping area, the current position) and hands what draws to
// the shared shapes, text and SVG painter. Drawing coordinates are the
// reference device's pixels; the SVG's root maps the picture frame onto the
// picture. Records of the EMF+ extension ride in comments and are passed over:
// their pictures come with the ordinary records that follow them.

#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/EmfRecord.h"
#include "engine/metafile/GdiDeviceContext.h"
#include "engine/metafile/GdiShapes.h"
#include "engine/metafile/GdiSvgPainter.h"
#include "engine/metafile/Metafile.h"
#include "engine/metafile/SvgRoot.h"
#include "engine/metafile/SvgWriter.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace metafile {

class EmfPlayer {
  public:
    // width, height: the picture's size in pixels (the metafile's own, or a
    // size it is stretched to).
    EmfPlayer(const Metafile& emf, const EmfHeader& header, int width, int height);
    EmfPlayer(const EmfPlayer&) = delete; // the painter points into it
    EmfPlayer& operator=(const EmfPlayer&) = delete;

    // The whole drawing as an SVG document. A record too short for its kind is
    // skipped; a record whose size is impossible ends playing.
    std::string play();

  private:
    // EmfPlayer.cpp: the state, the page and the objects.
    void playRecord(const EmfRecord& r);
    bool playState(const EmfRecord& r);
    bool playObject(const EmfRecord& r);
    void updateTransform();
    void restoreDc(std::int32_t which);
    void setWorldTransform(const Affine& t, std::uint32_t mode);
    void addObject(std::uint32_t index, GdiObject object);
    void selectObject(std::uint32_t index);
    GdiPen readPen(const EmfRecord& r) const;
    GdiPen readExtPen(const EmfRecord& r) const;
    GdiFont readFont(const EmfRecord& r) const;
    std::optional<GdiBrush> readPatternBrush(const EmfRecord& r, bool monochrome) const;
    const GdiBrush* brushObject(std::uint32_t index) const;

    // EmfPlayerShapes.cpp: lines, shapes, paths, regions and clipping.
    bool playShape(const EmfRecord& r);
    bool playPath(const EmfRecord& r);
    bool playRegion(const EmfRecord& r);
    std::vector<DrawingPoint> readPoints(const EmfRecord& r, std::size_t at, std::size_t count, bool small) const;
    void poly(const EmfRecord& r, bool small);
    void polyPoly(const EmfRecord& r, bool small);
    void polyDraw(const EmfRecord& r, bool small);
    void angleArc(const EmfRecord& r);
    void arcTo(const EmfRecord& r);
    void lineTo(DrawingPoint logical);
    void closedShape(const DrawingPath& outline);
    void openShape(const DrawingPath& line);
    void startFigure();
    // The path a record that draws from the current position adds to: the open
    // path, its figure continued, or `own`, begun at the current position.
    DrawingPath& fromPosition(DrawingPath& own);
    std::vector<DrawingBox> regionRects(const EmfRecord& r, std::size_t at, std::size_t bytes) const;
    DrawingPath regionOutline(const std::vector<DrawingBox>& rects) const;
    DrawingBox everything() const;
    DrawingBox clipBox(const EmfRecord& r, std::size_t at, std::optional<DrawingPath>& turned) const;

    // EmfPlayerText.cpp: text.
    bool playText(const EmfRecord& r);
    void textOut(const EmfRecord& r, std::size_t emrText, bool wide, std::uint32_t graphicsMode);
    void smallTextOut(const EmfRecord& r);

    // EmfPlayerBitmaps.cpp: bitmaps and gradients.
    bool playBitmap(const EmfRecord& r);
    void blit(const EmfRecord& r);
    void dibits(const EmfRecord& r);
    void plgBlt(const EmfRecord& r);
    void gradientFill(const EmfRecord& r);
    Affine destination(double x, double y, double width, double height) const;

    const Metafile& emf_;
    const EmfHeader header_;
    double pxPerMmX_ = 1; // reference device pixels per millimetre
    double pxPerMmY_ = 1;
    ViewBox frame_; // the picture frame in the drawing
    SvgDocument document_;
    PixelGrid grid_;   // the output's pixels in the drawing
    double pixel_ = 1; // one output pixel in the drawing's units (the mean side)
    GdiDeviceContext dc_;
    std::vector<GdiDeviceContext> saved_;
    std::map<std::uint32_t, GdiObject> objects_;
    GdiSvgPainter painter_;
    GdiShapes shapes_;
};

} // namespace metafile
