#include "engine/metafile/FontRules.h"

#include "FontRulesText.h" // generated from FontRules.conf

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace metafile {

void useMetafileFontRules()
{
    static std::mutex mutex;
    static FcConfig* ruled = nullptr;
    const std::lock_guard lock(mutex);
    FcConfig* current = FcConfigGetCurrent();
    if (current == nullptr || current == ruled)
        return;
    // A configuration that refuses the rules draws with fontconfig's own
    // choices; text still appears, only wider or narrower.
    if (FcConfigParseAndLoadFromMemory(current, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue))
        ruled = current;
}

} // namespace metafile
