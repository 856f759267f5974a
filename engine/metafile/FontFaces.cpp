#include "engine/metafile/FontFaces.h"

#include "engine/metafile/FontRules.h"
#include "engine/metafile/GdiConstants.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace metafile {

namespace {

constexpr std::size_t kMaxFontsPerRequest = 24;

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
    FcCharSet* charset = nullptr; // owned
    FT_Face face = nullptr;       // opened on first use
    bool opened = false;
    FontMetrics metrics;
};

// Everything fontconfig and FreeType told us, kept for the life of the process
// (fonts do not change under a running program). One lock guards it all:
// FreeType's faces may not be used from two threads at once.
struct Catalogue {
    std::mutex mutex;
    FT_Library freetype = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files;
    std::map<FontRequest, std::vector<FontFile*>> lists;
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
        if (cat.freetype == nullptr && FT_Init_FreeType(&cat.freetype) != 0)
            cat.freetype = nullptr;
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
    useMetafileFontRules();
    std::vector<FontFile*> list;
    FcPattern* pattern = patternFor(request);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (int i = 0; sorted != nullptr && i < sorted->nfont && list.size() < kMaxFontsPerRequest; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        FcPattern* font = sorted->fonts[i];
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        auto& slot = cat.files[{reinterpret_cast<const char*>(file), index}];
        if (!slot) {
            slot = std::make_unique<FontFile>();
            slot->path = reinterpret_cast<const char*>(file);
            slot->index = index;
            slot->family = reinterpret_cast<const char*>(family);
            slot->charset = FcCharSetCopy(charset);
        }
        list.push_back(slot.get());
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return cat.lists.emplace(request, std::move(list)).first->second;
}

double advanceOf(FontFile& f, char32_t c)
{
    FT_UInt glyph = FT_Get_Char_Index(f.face, c);
    if (glyph == 0 && c < 0x100 && f.face->charmap != nullptr && f.face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        glyph = FT_Get_Char_Index(f.face, 0xF000 | c); // symbol fonts keep their codes at U+F0xx
    FT_Fixed advance = 0;
    if (FT_Get_Advance(f.face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    const double em = f.face->units_per_EM > 0 ? f.face->units_per_EM : 1000;
    return static_cast<double>(advance) / em;
}

} // namespace

FontMetrics fontMetrics(const FontRequest& request)
{
    Catalogue& cat = catalogue();
    const std::lock_guard lock(cat.mutex);
    for (FontFile* f : fontsFor(cat, request))
        if (open(cat, *f))
            return f->metrics;
    return {};
}

GlyphChoice fontGlyph(const FontRequest& request, char32_t c)
{
    Catalogue& cat = catalogue();
    const std::lock_guard lock(cat.mutex);
    const std::vector<FontFile*>& fonts = fontsFor(cat, request);
    for (FontFile* f : fonts)
        if (FcCharSetHasChar(f->charset, c) && open(cat, *f))
            return {f->family, advanceOf(*f, c)};
    // No font has it: nothing is drawn, but it takes the room of the first
    // font's missing-glyph box, as it would have on the old device.
    for (FontFile* f : fonts)
        if (open(cat, *f))
            return {"", advanceOf(*f, 0)};
    return {"", 0};
}

} // namespace metafile
