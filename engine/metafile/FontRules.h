#pragma once
// Our own fontconfig rules (FontRules.conf, built into the program): the
// Windows font families that metafiles name, drawn with metric-compatible free
// fonts. They are added to the process's current fontconfig configuration
// before the first text is measured or drawn; the system's own configuration
// and other programs are not touched.

namespace metafile {

// Adds the rules once per configuration; a configuration fontconfig made anew
// since (a reinitialisation) gets them again. Any thread.
void useMetafileFontRules();

} // namespace metafile
