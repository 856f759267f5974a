// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/FontFaces.h"

#include "engine/metafile/FontRules.h"
#include "engine/metafile/GdiConstants.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace metafile {

namespace {

constexpr std::size_t kMaxFontsPerRequest = 24;
constexpr std::size_t kMaxCachedOutlines = 50000;
constexpr double kLargestHintedPixels = 512;  // above this an outline is scaled, not hinted
constexpr double kOutlinePixels = 256;        // the size unhinted outlines are read at
constexpr FT_Fixed kSyntheticSlant = 0x3666; // 0.2126 in 16.16: the shear of a made-up italic

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
    bool italic = false; // the face's own slant and weight
    bool bold = false;
    FcCharSet* charset = nullptr; // owned
    FT_Face face = nullptr;       // opened on first use
    bool opened = false;
    FontMetrics metrics;
};

// The font, the glyph, the size and width in 1/64 px (0 unhinted), made bold, made italic.
using OutlineKey = std::tuple<const FontFile*, FT_UInt, long, long, bool, bool>;

// Everything fontconfig and FreeType told us, kept for the life of the process
// (fonts do not change under a running program). One lock guards it all:
// FreeType's faces may not be used from two threads at once.
struct Catalogue {
    std::mutex mutex;
    FcConfig* config = nullptr;
    bool configTried = false;
    FT_Library freetype = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files;
    std::map<FontRequest, std::vector<FontFile*>> lists;
    std::map<OutlineKey, std::optional<DrawingPath>> outlines;
};

Catalogue& catalogue()
{
    static Catalogue* c = new Catalogue; // outlives every caller, also at exit
    return *c;
}

const char* genericFamily(std::uint8_t pitchAndFamily)
{
    constexpr std::uint8_t kFixedPitch = 1;
    const int family = pitchAndFamily >> gdi::kFamilyShift;
    if (family == gdi::kFamilyModern || (pitchAndFamily & 3) == kFixedPitch)
        return "monospace";
    return family == gdi::kFamilyRoman ? "serif" : "sans-serif";
}

void readMetrics(FontFile& f)
{
    const FT_Face face = f.face;
    const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    FontMetrics& m = f.metrics;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.ascent = os2->usWinAscent / em;
        m.descent = os2->usWinDescent / em;
        if (os2->yStrikeoutSize > 0) {
            m.strikeoutPosition = os2->yStrikeoutPosition / em;
            m.strikeoutThickness = os2->yStrikeoutSize / em;
        }
        if (os2->xAvgCharWidth > 0)
            m.averageWidth = os2->xAvgCharWidth / em;
    } else if (face->ascender - face->descender > 0) {
        m.ascent = face->ascender / em;
        m.descent = -face->descender / em;
    }
    if (face->underline_thickness > 0) {
        m.underlinePosition = -face->underline_position / em;
        m.underlineThickness = face->underline_thickness / em;
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_Encoding e = face->charmaps[i]->encoding;
        m.symbolEncoded = m.symbolEncoded || e == FT_ENCODING_MS_SYMBOL || e == FT_ENCODING_ADOBE_CUSTOM;
    }
}

// Opens the file's face on first use; false when FreeType cannot read it.
bool open(Catalogue& cat, FontFile& f)
{
    if (!f.opened) {
        f.opened = true;
        if (cat.freetype == nullptr) {
            if (FT_Init_FreeType(&cat.freetype) != 0) {
                cat.freetype = nullptr;
            } else {
                // The interpreter that follows a TrueType font's instructions in both
                // directions, as the old device did: stems keep whole pixels.
                FT_UInt version = TT_INTERPRETER_VERSION_35;
                (void)FT_Property_Set(cat.freetype, "truetype", "interpreter-version", &version);
            }
        }
        if (cat.freetype != nullptr && FT_New_Face(cat.freetype, f.path.c_str(), f.index, &f.face) == 0)
            readMetrics(f);
        else
            f.face = nullptr;
    }
    return f.face != nullptr;
}

FcPattern* patternFor(const FontRequest& r)
{
    FcPattern* p = FcPatternCreate();
    if (!r.face.empty())
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.face.c_str()));
    // The generic family is only a fallback: weakly bound, it loses to every
    // family the rules add for the face.
    FcValue generic;
    generic.type = FcTypeString;
    generic.u.s = reinterpret_cast<const FcChar8*>(genericFamily(r.pitchAndFamily));
    FcPatternAddWeak(p, FC_FAMILY, generic, FcTrue);
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(r.weight > 0 ? r.weight : 400));
    FcPatternAddInteger(p, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    return p;
}

const std::vector<FontFile*>& fontsFor(Catalogue& cat, const FontRequest& request)
{
    if (const auto found = cat.lists.find(request); found != cat.lists.end())
        return found->second;
    if (!cat.configTried) {
        cat.configTried = true;
        cat.config = createMetafileFontConfig();
    }
    std::vector<FontFile*> list;
    if (cat.config != nullptr) {
        FcPattern* pattern = patternFor(request);
        FcConfigSubstitute(cat.config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(cat.config, pattern, FcTrue, nullptr, &result);
        for (int i = 0; sorted != nullptr && i < sorted->nfont && list.size() < kMaxFontsPerRequest; ++i) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            FcCharSet* charset = nullptr;
            int index = 0;
            int slant = FC_SLANT_ROMAN;
            int weight = FC_WEIGHT_REGULAR;
            FcPattern* font = sorted->fonts[i];
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            auto& slot = cat.files[{reinterpret_cast<const char*>(file), index}];
            if (!slot) {
                slot = std::make_unique<FontFile>();
                slot->path = reinterpret_cast<const char*>(file);
                slot->index = index;
                slot->family = reinterpret_cast<const char*>(family);
                slot->italic = slant != FC_SLANT_ROMAN;
                slot->bold = weight >= FC_WEIGHT_DEMIBOLD;
                slot->charset = FcCharSetCopy(charset);
            }
            list.push_back(slot.get());
        }
        if (sorted != nullptr)
            FcFontSetDestroy(sorted);
        FcPatternDestroy(pattern);
    }
    return cat.lists.emplace(request, std::move(list)).first->second;
}

FT_UInt glyphIndex(const FontFile& f, char32_t c)
{
    FT_UInt glyph = FT_Get_Char_Index(f.face, c);
    if (glyph == 0 && c < 0x100 && f.face->charmap != nullptr && f.face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        glyph = FT_Get_Char_Index(f.face, 0xF000 | c); // symbol fonts keep their codes at U+F0xx
    return glyph;
}

// The first font of the request's list that has c (and can be read).
FontFile* fontWith(Catalogue& cat, const FontRequest& request, char32_t c)
{
    for (FontFile* f : fontsFor(cat, request))
        if (FcCharSetHasChar(f->charset, c) && open(cat, *f))
            return f;
    return nullptr;
}

FontFile* firstFont(Catalogue& cat, const FontRequest& request)
{
    for (FontFile* f : fontsFor(cat, request))
        if (open(cat, *f))
            return f;
    return nullptr;
}

struct Decomposed {
    DrawingPath path;
    double scale; // pixels per outline unit
};

DrawingPoint pointOf(const FT_Vector* v, const Decomposed& d)
{
    return {static_cast<double>(v->x) * d.scale, -static_cast<double>(v->y) * d.scale};
}

int moveTo(const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposed*>(user);
    d.path.close();
    d.path.moveTo(pointOf(to, d));
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposed*>(user);
    d.path.lineTo(pointOf(to, d));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    // A quadratic curve as the cubic that draws it.
    auto& d = *static_cast<Decomposed*>(user);
    const DrawingPoint p0 = d.path.current();
    const DrawingPoint c = pointOf(control, d);
    const DrawingPoint p = pointOf(to, d);
    d.path.cubicTo({p0.x + 2.0 / 3 * (c.x - p0.x), p0.y + 2.0 / 3 * (c.y - p0.y)},
                   {p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)}, p);
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposed*>(user);
    d.path.cubicTo(pointOf(c1, d), pointOf(c2, d), pointOf(to, d));
    return 0;
}

// The rows of a rendered glyph as boxes of whole pixels: for hinted text, the
// old device's own way of drawing characters without smoothing (a stem thinner
// than a pixel keeps one, as the rasteriser's dropout control sees to).
DrawingPath pixelsOf(const FT_Bitmap& b, int left, int top)
{
    DrawingPath path;
    for (unsigned row = 0; row < b.rows; ++row) {
        const unsigned char* bits = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
        unsigned column = 0;
        while (column < b.width) {
            if (!((bits[column / 8] >> (7 - column % 8)) & 1)) {
                ++column;
                continue;
            }
            const unsigned start = column;
            while (column < b.width && ((bits[column / 8] >> (7 - column % 8)) & 1))
                ++column;
            const double x = left + static_cast<double>(start);
            const double y = static_cast<double>(row) - top;
            path.box({x, y, x + (column - start), y + 1});
        }
    }
    return path;
}

// Read at the size asked for when hinting (the grid is that size's; a font
// made wider or narrower is hinted at its width) and rendered in whole pixels;
// else read at one size, as an outline to be scaled.
std::optional<DrawingPath> loadOutline(FontFile& f, FT_UInt glyph, double pixels, double width, bool hinted,
                                       bool embolden, bool slant)
{
    const double readAt = hinted ? pixels : kOutlinePixels;
    const double readWidth = hinted ? width : kOutlinePixels;
    if (FT_Set_Char_Size(f.face, static_cast<FT_F26Dot6>(std::lround(readWidth * 64)),
                         static_cast<FT_F26Dot6>(std::lround(readAt * 64)), 72, 72) != 0)
        return std::nullopt;
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING) | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    if (FT_Load_Glyph(f.face, glyph, flags) != 0 || f.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    FT_Outline& outline = f.face->glyph->outline;
    if (embolden)
        FT_Outline_Embolden(&outline, static_cast<FT_Pos>(std::lround(readAt * 64 / 24)));
    if (slant) {
        FT_Matrix shear{0x10000, kSyntheticSlant, 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    if (hinted) {
        if (FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_MONO) != 0)
            return std::nullopt;
        const FT_GlyphSlot slot = f.face->glyph;
        return pixelsOf(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
    }
    Decomposed d{{}, pixels / readAt / 64.0};
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&outline, &funcs, &d) != 0)
        return std::nullopt;
    d.path.close();
    return d.path;
}

} // namespace

FontMetrics fontMetrics(const FontRequest& request)
{
    Catalogue& cat = catalogue();
    const std::lock_guard lock(cat.mutex);
    const FontFile* f = firstFont(cat, request);
    return f != nullptr ? f->metrics : FontMetrics{};
}

double fontAdvance(const FontRequest& request, char32_t c)
{
    Catalogue& cat = catalogue();
    const std::lock_guard lock(cat.mutex);
    // No font has it: it takes the room of the first font's missing-glyph box,
    // as it would have on the old device.
    FontFile* f = fontWith(cat, request, c);
    const FT_UInt glyph = f != nullptr ? glyphIndex(*f, c) : 0;
    if (f == nullptr)
        f = firstFont(cat, request);
    FT_Fixed advance = 0;
    if (f == nullptr || FT_Get_Advance(f->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    const double em = f->face->units_per_EM > 0 ? f->face->units_per_EM : 1000;
    return static_cast<double>(advance) / em;
}

std::optional<DrawingPath> glyphOutline(const FontRequest& request, char32_t c, double pixelsPerEm, double widthScale,
                                        bool hinted)
{
    if (!std::isfinite(pixelsPerEm) || pixelsPerEm <= 0 || !std::isfinite(widthScale) || widthScale <= 0)
        return std::nullopt;
    Catalogue& cat = catalogue();
    const std::lock_guard lock(cat.mutex);
    FontFile* f = fontWith(cat, request, c);
    if (f == nullptr)
        return std::nullopt;
    const FT_UInt glyph = glyphIndex(*f, c);
    double width = pixelsPerEm * widthScale;
    hinted = hinted && pixelsPerEm <= kLargestHintedPixels && width <= kLargestHintedPixels && width >= 1;
    if (hinted) {
        // The old device drew fonts at whole pixel sizes, and hinting works on them.
        pixelsPerEm = std::max(1.0, std::round(pixelsPerEm));
        width = std::max(1.0, std::round(width));
    }
    const bool embolden = request.weight >= 600 && !f->bold;
    const bool slant = request.italic && !f->italic;
    // Unhinted outlines are kept at one size and scaled here.
    const long size = hinted ? std::lround(pixelsPerEm * 64) : 0;
    const long wide = hinted ? std::lround(width * 64) : 0;
    const OutlineKey key{f, glyph, size, wide, embolden, slant};
    auto found = cat.outlines.find(key);
    if (found == cat.outlines.end()) {
        if (cat.outlines.size() >= kMaxCachedOutlines)
            cat.outlines.clear();
        found = cat.outlines.emplace(key, loadOutline(*f, glyph, pixelsPerEm, width, hinted, embolden, slant)).first;
    }
    if (!found->second || hinted)
        return found->second;
    DrawingPath scaled = *found->second;
    scaled.transform(Affine::scaling(width / kOutlinePixels, pixelsPerEm / kOutlinePixels));
    return scaled;
}

} // namespace metafile
