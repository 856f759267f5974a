// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/MetafileLibraries.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <librsvg/rsvg.h>

namespace metafile {

namespace {

std::string dotted(unsigned major, unsigned minor, unsigned micro)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
}

} // namespace

std::vector<LibraryVersion> metafileLibraries()
{
    // The packed number splits back by division: 21401 gives 2, 14 and 1.
    const int fc = FcGetVersion(); // major * 10000 + minor * 100 + revision
    // FreeType's version comes from its header macros, so it is the version built against; the
    // others are read from the libraries loaded at run time.
    return {
        {"librsvg", dotted(rsvg_major_version, rsvg_minor_version, rsvg_micro_version), "metafiles drawn"},
        {"cairo", cairo_version_string(), "drawing surface"},
        {"GLib", dotted(glib_major_version, glib_minor_version, glib_micro_version), "with GObject, for librsvg"},
        {"gdk-pixbuf", gdk_pixbuf_version, "bitmaps inside metafiles, for librsvg"},
        {"fontconfig", dotted(unsigned(fc / 10000), unsigned(fc / 100 % 100), unsigned(fc % 100)), "metafile fonts"},
        {"FreeType", dotted(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH), "metafile characters"},
    };
}

} // namespace metafile
