// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/FontRules.h"

#include "FontRulesText.h" // generated from FontRules.conf

namespace metafile {

FcConfig* createMetafileFontConfig()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return nullptr;
    // A configuration that refuses the rules still finds fonts: text is then
    // drawn with fontconfig's own choices, only wider or narrower.
    (void)FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue);
    return config;
}

} // namespace metafile
