// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The name Save As writes to: the chosen name with its extension replaced by
// ".bmp", or ".bmp" appended when its file name has no ".".

#include <QString>

namespace mirel {

QString withBmpExtension(const QString& path);

// The file-name part shown in the title: the text after the last "/".
QString fileNamePart(const QString& path);

} // namespace mirel
