// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the translations the chosen language needs: English loads the
// programs' English texts and none of Qt's Japanese ones; Japanese loads Qt's
// Japanese texts; a missing English file leaves everything Japanese and says so
// once on stderr.

#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

namespace {

// A plain function handler cannot capture state, so recorded warnings live here. `init` clears
// them before each row.
QStringList warnings;

// Only warnings are kept; every other message type is dropped and is not passed on to the previous
// handler.
void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

// Qt's Japanese texts can be checked only when Qt's Japanese translation file is present in Qt's
// translations folder.
bool qtJapaneseInstalled()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm"));
}

} // namespace

Q_DECLARE_METATYPE(text::Language)

class TranslationLoadingTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void installsWhatTheLanguageNeeds_data();
    void installsWhatTheLanguageNeeds();
};

// Runs before each row: removes and deletes every translator that is a child of the application
// object, so no row sees translators left by an earlier one.
void TranslationLoadingTest::init()
{
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    warnings.clear();
}

void TranslationLoadingTest::installsWhatTheLanguageNeeds_data()
{
    QTest::addColumn<text::Language>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("ours");   // a text of ours as shown
    QTest::addColumn<QString>("qtsOwn"); // Qt's Cancel button as shown ("" when Qt's Japanese is not installed)

    const QString built = QStringLiteral(TONSA_BINARY_DIR "/bin/translations/tonsa_en.qm");
    const QString missing = QStringLiteral("/nonexistent/translations/tonsa_en.qm");
    // Left empty when Qt's Japanese is missing, so the row skips the Qt check.
    const QString qtJapaneseCancel = qtJapaneseInstalled() ? QStringLiteral("キャンセル") : QString();
    // A Japanese run with the built file is expected to return true, keep the program's Japanese
    // source text unchanged and log no warning.
    QTest::newRow("Japanese") << text::Language::Japanese << built << true << QString() << "警告" << qtJapaneseCancel;
    QTest::newRow("English") << text::Language::English << built << true << QString() << "Warning"
                             << "Cancel";
    // A missing English file must return false, leave the texts Japanese and log one warning that
    // names the path.
    QTest::newRow("English, file missing")
        << text::Language::English << missing << false << missing << "警告" << qtJapaneseCancel;
}

void TranslationLoadingTest::installsWhatTheLanguageNeeds()
{
    QFETCH(text::Language, language);
    QFETCH(QString, file);
    QFETCH(bool, loaded);
    QFETCH(QString, warning);
    QFETCH(QString, ours);
    QFETCH(QString, qtsOwn);

    // The recording handler is active only around the call, so QTest's own output goes to the
    // previous handler.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
    const bool result = platform::installTranslations(*QCoreApplication::instance(), language, file);
    qInstallMessageHandler(previous);

    QCOMPARE(result, loaded);
    // `translate` returns the source text when no installed translator has an entry for this
    // context.
    QCOMPARE(QCoreApplication::translate("tonsaxp::ConfirmBox", "警告"), ours);
    if (!qtsOwn.isEmpty())
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtsOwn);
    if (warning.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    } else {
        // Exactly one warning is expected, and it must contain the missing path.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.front().contains(warning), qPrintable(warnings.front()));
    }
}

QTEST_GUILESS_MAIN(TranslationLoadingTest)
#include "TranslationLoadingTest.moc"
