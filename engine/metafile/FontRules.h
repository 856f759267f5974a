// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Our own fontconfig rules (FontRules.conf, built into the program): the
// Windows font families that metafiles name, drawn with metric-compatible free
// fonts. They go into a fontconfig configuration of the metafile layer's own,
// made from the system's configuration and fonts, so that nothing else in the
// process (a program's own text) sees them.

#include <fontconfig/fontconfig.h>

namespace metafile {

// A new configuration: the system's, then our rules. Null when fontconfig
// cannot make one. The caller owns it (FcConfigDestroy).
FcConfig* createMetafileFontConfig();

} // namespace metafile
