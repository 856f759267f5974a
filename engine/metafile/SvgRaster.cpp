// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/SvgRaster.h"

#include "engine/graphics/Errors.h"
#include "engine/metafile/MetafileError.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace metafile {

namespace {

constexpr int kCairoMaxSide = 32767; // pixman's limit for an image surface

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

} // namespace

graphics::Bitmap rasterizeSvg(const std::string& svg, int width, int height)
{
    if (width < 0 || height < 0)
        throwInvalidMetafile();
    if (width > kCairoMaxSide || height > kCairoMaxSide)
        throw graphics::EOutOfResources();

    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &error));
    if (!handle) {
        g_clear_error(&error);
        throwInvalidMetafile();
    }

    // White in the bitmap's B G R X layout before anything is drawn.
    graphics::Bitmap bitmap(width, height, graphics::PixelFormat::Device);
    for (int y = 0; y < height; ++y)
        for (auto& byte : bitmap.row(y).first(static_cast<std::size_t>(width) * 4))
            byte = 0xFF;
    if (bitmap.empty())
        return bitmap;

    // Cairo's RGB24 is the same little-endian B G R X layout as the bitmap's rows.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create_for_data(
        bitmap.data(), CAIRO_FORMAT_RGB24, width, height, static_cast<int>(bitmap.stride())));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw graphics::EOutOfResources();
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);

    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    // A document librsvg reads but cannot fully draw keeps what it drew; the rest stays white.
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        g_clear_error(&error);
    cr.reset();
    cairo_surface_flush(surface.get());
    surface.reset();

    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y).data();
        for (int x = 0; x < width; ++x)
            row[4 * x + 3] = 0;
    }
    return bitmap;
}

} // namespace metafile
