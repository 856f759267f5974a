// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the programs' data files (help files, translations) lie: beside the
// program in a build tree, or under <prefix>/share/tonsa when installed with
// the program in <prefix>/bin.

#include <QString>

namespace platform {

// The folder data files are installed to, relative to the program's folder.
inline constexpr char16_t kInstalledDataFolder[] = u"../share/tonsa";

// The path of the data file `relative` (e.g. "translations/tonsaxp_en.qm"):
// beside the program when it is there, else in the installed data folder when
// it is there; the path beside the program when neither holds it, so that an
// error names where a build tree keeps it.
QString dataFilePath(const QString& relative);

// The same search from a given program folder; for tests.
QString dataFilePathFrom(const QString& programFolder, const QString& relative);

} // namespace platform
