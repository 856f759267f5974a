// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

bool installQtJapanese(QCoreApplication& app)
{
    auto* qtTexts = new QTranslator(&app);
    if (!qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false; // Qt's translations are not installed; its dialogs stay English
    }
    return app.installTranslator(qtTexts);
}

} // namespace

bool installTranslations(QCoreApplication& app, text::Language language, const QString& englishFile)
{
    if (language == text::Language::Japanese) {
        installQtJapanese(app);
        return true;
    }
    auto* english = new QTranslator(&app);
    if (english->load(englishFile) && app.installTranslator(english))
        return true;
    delete english;
    qWarning().noquote()
        << QStringLiteral("The English translation %1 cannot be loaded; the texts stay Japanese.").arg(englishFile);
    // What the window shows is then Japanese, so the standard dialogs are too.
    installQtJapanese(app);
    return false;
}

} // namespace platform
