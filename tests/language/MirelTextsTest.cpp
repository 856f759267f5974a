// SPDX-License-Identifier: GPL-2.0-or-later
// Mirel in the language the user's locale asks for: with an English locale no
// menu, command, button, screen-reader name, dialog filter or message holds a
// Japanese character; with the C, POSIX, an unset or a Japanese locale they are
// the specified Japanese texts. Runs once per locale (see CMakeLists.txt).

#include "tests/language/ShownTexts.h"

#include "mirel/Form1.h"
#include "mirel/PictureDialogs.h"
#include "platform/dialogs/DialogHooks.h"
#include "platform/qt/Application.h"

#include <QFileDialog>
#include <QTest>

using languagetest::englishExpected;
using languagetest::ShownTextCollector;

class MirelTextsTest : public QObject {
    Q_OBJECT
  private slots:
    void languageIsTheLocales();
    void windowSpeaksOneLanguage();
    void pictureDialogsSpeakOneLanguage_data();
    void pictureDialogsSpeakOneLanguage();
};

void MirelTextsTest::languageIsTheLocales()
{
    const auto expected = englishExpected() ? text::Language::English : text::Language::Japanese;
    // englishExpected() reads what the locale asks for; the application object must have picked
    // the same language.
    QCOMPARE(platform::Application::instance()->language(), expected);
}

void MirelTextsTest::windowSpeaksOneLanguage()
{
    mirel::TForm1 form;
    ShownTextCollector shown;
    // Gathers the texts of the form and of all its children.
    shown.addTree(&form);

    const QStringList japanese{QStringLiteral("ファイル(&F)"),
                               QStringLiteral("編集(&E)"),
                               QStringLiteral("開く(&O)"),
                               QStringLiteral("保存(&S)"),
                               QStringLiteral("名前を付けて保存(&A)"),
                               QStringLiteral("終了(&X)"),
                               QStringLiteral("色選択1(&1)"),
                               QStringLiteral("色選択2(&2)"),
                               QStringLiteral("色替え実行(&R)"),
                               QStringLiteral("コピー(&C)"),
                               QStringLiteral("作業前に戻す(&U)"),
                               QStringLiteral("張り付け(&P)"),
                               QStringLiteral("作業中止(&C)")};
    if (englishExpected()) {
        // For English no collected text may hold Japanese; on failure those texts are printed.
        QVERIFY2(shown.japaneseTexts().isEmpty(), qPrintable(shown.japaneseTexts()));
        return;
    }
    // For Japanese each specified text must be among those shown; other texts may also appear.
    for (const QString& text : japanese)
        QVERIFY2(shown.contains(text), qPrintable(QStringLiteral("not shown: ") + text));
}

void MirelTextsTest::pictureDialogsSpeakOneLanguage_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("japanese");

    QTest::newRow("open") << false
                          << QStringList{QStringLiteral("すべてのファイル (*.bmp *.emf *.wmf)"),
                                         QStringLiteral("ビットマップ (*.bmp)"),
                                         QStringLiteral("エンハンス メタファイル (*.emf)"),
                                         QStringLiteral("メタファイル (*.wmf)")};
    QTest::newRow("save") << true << QStringList{QStringLiteral("ビットマップ (*.bmp)")};
}

void MirelTextsTest::pictureDialogsSpeakOneLanguage()
{
    QFETCH(bool, save);
    QFETCH(QStringList, japanese);

    ShownTextCollector shown;
    QStringList filters;
    // The hook sees the dialog before it runs, records its texts and name filters, and returns
    // false.
    platform::setFileDialogHook([&](QFileDialog& dialog) {
        shown.addTree(&dialog);
        filters = dialog.nameFilters();
        return false;
    });
    if (save)
        mirel::runSavePictureDialog(nullptr, {});
    else
        mirel::runOpenPictureDialog(nullptr, {});
    // Cleared right after the call so that no later dialog reaches this hook.
    platform::setFileDialogHook({});

    if (englishExpected()) {
        for (const QString& filter : filters)
            shown.add(QStringLiteral("name filter"), filter);
        QVERIFY2(shown.japaneseTexts().isEmpty(), qPrintable(shown.japaneseTexts()));
        // The patterns themselves are not translated away.
        QCOMPARE(filters.size(), japanese.size());
        for (qsizetype i = 0; i < filters.size(); ++i)
            QVERIFY(filters[i].endsWith(japanese[i].mid(japanese[i].lastIndexOf(u'('))));
        return;
    }
    // In Japanese the filters must match exactly, in order.
    QCOMPARE(filters, japanese);
}

// The program's own application object: it chooses the language.
int main(int argc, char** argv)
{
    // Made before the tests run, so Application::instance() exists when its language is checked.
    platform::Application app(argc, argv);
    MirelTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MirelTextsTest.moc"
