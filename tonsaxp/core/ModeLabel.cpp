#include "tonsaxp/core/ModeLabel.h"

namespace tonsaxp {

void ModeLabel(ProcessMode mode, std::string& text)
{
    switch (mode) {
    case kModeExchange:
        text = "色交換モード";
        break;
    case kModeInvert:
        text = "色反転モード";
        break;
    case kModeGray:
        text = "グレースケール化";
        break;
    case kModeInvertGray:
        text = "反転グレースケール化";
        break;
    default:
        break; // the caller's text stays as it was
    }
}

} // namespace tonsaxp
