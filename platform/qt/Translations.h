// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which texts the programs show: their own Japanese source texts, or the
// English translation built from translations/tonsa_en.ts. Qt's own dialogs
// (colour, file, message box buttons) follow the same language.

#include "engine/text/Language.h"

#include <QString>

class QCoreApplication;

namespace platform {

// The English translation, as a data file (see dataFilePath).
inline constexpr char16_t kEnglishTranslationFile[] = u"translations/tonsa_en.qm";

// Installs into `app` what `language` needs: for English the programs' English
// texts from `englishFile` (and nothing of Qt's, whose source texts are
// English); for Japanese Qt's own Japanese texts, when installed. Returns false
// when the English file cannot be loaded: the programs then show their Japanese
// texts (and Qt's dialogs theirs), and one warning on stderr says why.
bool installTranslations(QCoreApplication& app, text::Language language, const QString& englishFile);

} // namespace platform
