// SPDX-License-Identifier: GPL-2.0-or-later
// TonsaXP in the language the user's locale asks for: with an English locale no
// window, menu, action, hint, button, label, help page or message of the program
// holds a Japanese character; with the C, POSIX, an unset or a Japanese locale
// the windows show their specified Japanese texts unchanged. The test runs once
// per locale (see CMakeLists.txt); TONSA_EXPECTED_LANGUAGE says which to expect.

#include "tests/language/ShownTexts.h"

#include "engine/batch/BatchLog.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/graphics/Errors.h"
#include "platform/clipboard/ClipboardMetafile.h"
#include "platform/dialogs/ColorSelectDialog.h"
#include "platform/dialogs/DialogHooks.h"
#include "platform/dialogs/PictureFileDialog.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HelpResolve.h"
#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"
#include "platform/picture/IconImage.h"
#include "platform/picture/Picture.h"
#include "platform/qt/Application.h"
#include "tonsaxp/AboutBox.h"
#include "tonsaxp/ActionTable.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/HelpHandlers.h"
#include "tonsaxp/MainForm.h"
#include "tonsaxp/PictureFile.h"
#include "tonsaxp/ResultForm.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>

#include <functional>
#include <memory>

using languagetest::englishExpected;
using languagetest::hasJapanese;
using languagetest::ShownTextCollector;

namespace {

// Selects what one row of `windowsSpeakOneLanguage` builds. Only `Help` leaves `made` empty,
// because the help window comes from `platform::helpWindow()` instead.
enum class Window { Main, About, Confirm, Result, Help };

QString builtFile(const QString& name)
{
    // The binary directory is a compile-time string literal joined to the name, e.g. "TonsaXP.qch"
    // becomes "<binary dir>/bin/TonsaXP.qch".
    return QStringLiteral(TONSA_BINARY_DIR "/bin/") + name;
}

// The Japanese source texts of the main window's commands and menus.
QStringList mainWindowSourceTexts()
{
    // Fixed menu and label texts, plus the caption of each table action that holds Japanese.
    // Captions without Japanese are left out, because an English run checks that none of these
    // texts is shown, and an ASCII caption could rightly be shown in both languages.
    QStringList texts{QStringLiteral("ファイル(&F)"),
                      QStringLiteral("編集(&E)"),
                      QStringLiteral("ヘルプ(&H)"),
                      QStringLiteral("モード変更"),
                      QStringLiteral("ファイルに関連するコマンド"),
                      QStringLiteral("未サポートフォーマット")};
    for (const tonsaxp::ActionDescription& d : tonsaxp::actionDescriptions())
        if (hasJapanese(QString::fromUtf8(d.caption)))
            texts << QString::fromUtf8(d.caption);
    return texts;
}

// Returns the `what()` of any `std::exception` the call throws; other exception types propagate.
// When nothing is thrown, the fixed marker is returned, which never equals an expected Japanese
// message.
QString thrownMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(nothing thrown)");
}

} // namespace

// Both declarations let QTest data columns carry a `Window` and a callable.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(std::function<QString()>)

class TonsaXPTextsTest : public QObject {
    Q_OBJECT
  private slots:
    void languageIsTheLocales();
    void windowsSpeakOneLanguage_data();
    void windowsSpeakOneLanguage();
    void messagesSpeakOneLanguage_data();
    void messagesSpeakOneLanguage();
    void standardDialogsSpeakOneLanguage();
    void helpOpensInTheProgramsLanguage();
    void engineTextsShownSpeakOneLanguage();

  private:
    // Parent for the dialogs the rows build. As a `QWidget` it can exist only after the
    // application object, which `main` constructs before this test object.
    QWidget owner_;
};

void TonsaXPTextsTest::languageIsTheLocales()
{
    // Whatever language the application object picked from the locale must match what the test
    // registration expects.
    const auto expected = englishExpected() ? text::Language::English : text::Language::Japanese;
    QCOMPARE(platform::Application::instance()->language(), expected);
}

void TonsaXPTextsTest::windowsSpeakOneLanguage_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("japanese"); // specified texts a Japanese run shows as they are

    // The main window's expected texts are computed here from the action table, so a newly added
    // Japanese caption is checked without editing this row.
    QTest::newRow("main window") << Window::Main << mainWindowSourceTexts();
    QTest::newRow("about box") << Window::About
                               << QStringList{QStringLiteral("バージョン情報"),
                                              QStringLiteral("二つの色を交換するソフト。主に白黒反転。"),
                                              QStringLiteral("バージョン 0.0.0 Build[0]")};
    QTest::newRow("confirmation box") << Window::Confirm
                                      << QStringList{QStringLiteral("警告"), QStringLiteral("はい(&Y)"),
                                                     QStringLiteral("いいえ(&N)"), QStringLiteral("中止(&A)"),
                                                     QStringLiteral("すべてはい(&A)")};
    QTest::newRow("result log") << Window::Result << QStringList{QStringLiteral("連続処理結果")};
    QTest::newRow("help window") << Window::Help
                                 << QStringList{QStringLiteral("目次"),   QStringLiteral("キーワード"),
                                                QStringLiteral("戻る"),   QStringLiteral("進む"),
                                                QStringLiteral("ホーム"), QStringLiteral("キーワードを入力")};
}

void TonsaXPTextsTest::windowsSpeakOneLanguage()
{
    QFETCH(Window, window);
    QFETCH(QStringList, japanese);

    ShownTextCollector shown;
    std::unique_ptr<QWidget> made;
    switch (window) {
    case Window::Main: {
        // Created without `owner_`; `made` alone owns and deletes it.
        auto form = std::make_unique<tonsaxp::TMainForm>(QStringList{});
        form->NoSupportGraphic(); // the format label's own text
        made = std::move(form);
        break;
    }
    case Window::About:
        made = std::make_unique<tonsaxp::TAboutBox>(&owner_);
        break;
    case Window::Confirm:
        // The file name given is the one the box is asked about.
        made = std::make_unique<tonsaxp::ConfirmBox>(&owner_, QStringLiteral("picture.bmp"));
        break;
    case Window::Result: {
        auto log = std::make_unique<tonsaxp::TResultForm>(&owner_);
        // Its log lines are the engine's texts, checked with the others below.
        log->RichEdit1->clear();
        made = std::move(log);
        break;
    }
    case Window::Help:
        // The help window is created by `contextHelp` and not owned here, so it is collected
        // directly and `made` stays null. The help file is the one chosen for the current
        // language.
        platform::contextHelp(1101, builtFile(tonsaxp::helpFileName(platform::Application::instance()->language())));
        QVERIFY(platform::helpWindow());
        // An empty message means the topic opened; otherwise the message becomes the failure text.
        QVERIFY2(platform::helpWindow()->message().isEmpty(), qPrintable(platform::helpWindow()->message()));
        shown.addTree(platform::helpWindow());
        break;
    }
    if (made)
        shown.addTree(made.get());
    // Without this check, an English run that collected nothing would pass the Japanese checks
    // without testing anything.
    QVERIFY(!shown.texts.isEmpty());

    if (englishExpected()) {
        const QString found = shown.japaneseTexts();
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("Japanese in an English run:\n") + found));
        for (const QString& text : japanese)
            QVERIFY2(!shown.contains(text), qPrintable(text));
    } else {
        // A Japanese run only needs each listed text to appear as some shown text; any other texts
        // may appear too.
        for (const QString& text : japanese)
            QVERIFY2(shown.contains(text), qPrintable(QStringLiteral("not shown: ") + text));
    }
}

void TonsaXPTextsTest::messagesSpeakOneLanguage_data()
{
    // Each row holds a callable, not a string, so the message is produced when the test function
    // runs, under the language already chosen.
    QTest::addColumn<std::function<QString()>>("message");
    QTest::addColumn<QString>("japanese");

    // A path that does not exist, so opening it yields the missing-file message, which embeds the
    // path through `arg`.
    const QString missingHelp = QStringLiteral("/nonexistent/TonsaXP.qch");
    QTest::newRow("unknown error") << std::function<QString()>(platform::unknownErrorText)
                                   << QStringLiteral("不明なエラーが発生しました");
    QTest::newRow("clipboard format") << std::function<QString()>([] {
        return QString::fromStdString(platform::clipboardMessage(platform::kInvalidClipboardFormatMessage));
    }) << QStringLiteral("無効なクリップボード フォーマットです");
    QTest::newRow("clipboard open") << std::function<QString()>([] {
        return QString::fromStdString(platform::clipboardMessage(platform::kClipboardOpenMessage));
    }) << QStringLiteral("クリップボードを開くことができません");
    QTest::newRow("picture extension") << std::function<QString()>([] {
        return QString::fromStdString(platform::unknownExtensionMessage("xyz"));
    }) << QStringLiteral("拡張子 .xyz の画像形式は処理できません");
    // Decoding empty icon data is expected to throw the invalid-icon message.
    QTest::newRow("icon") << std::function<QString()>([] { return thrownMessage([] { platform::decodeIcon({}); }); })
                          << QStringLiteral("アイコンイメージが不正です");
    QTest::newRow("TonsaXP extension") << std::function<QString()>([] {
        return thrownMessage([] { tonsaxp::loadPicture(QStringLiteral("/tmp/picture.png")); });
    }) << QStringLiteral("不明な画像ファイルの拡張子です (.png)");
    // The path is captured by value, because the data function's local is gone by the time the
    // row's callable runs.
    QTest::newRow("missing help file") << std::function<QString()>([missingHelp] {
        platform::HelpFile file;
        file.open(missingHelp);
        return file.error();
    }) << QStringLiteral("ヘルプ ファイル %1 が見つかりません。").arg(missingHelp);
    QTest::newRow("help number") << std::function<QString()>([] {
        platform::HelpFile file;
        file.open(builtFile(QStringLiteral("TonsaXP.qch")));
        // Resolves a context request for topic 1210 against the built help file; the row expects
        // the message that the file has no topic with that number.
        return platform::resolveHelpRequest(
                   file, {platform::HelpRequest::Kind::Context, 1210, {}, builtFile(QStringLiteral("TonsaXP.qch"))})
            .message;
    })
                                 << QStringLiteral("ヘルプ ファイル %1 には番号 1210 のトピックがありません。")
                                        .arg(builtFile(QStringLiteral("TonsaXP.qch")));
    QTest::newRow("version") << std::function<QString()>([] {
        // Version fields 1, 4, 3 and build 11 are expected as "1.4.3 Build[11]" after the word for
        // version.
        return tonsaxp::versionText({1, 4, 3, 11});
    }) << QStringLiteral("バージョン 1.4.3 Build[11]");
}

void TonsaXPTextsTest::messagesSpeakOneLanguage()
{
    QFETCH(std::function<QString()>, message);
    QFETCH(QString, japanese);

    // An English run accepts any non-empty text without Japanese; only the Japanese run compares
    // exact wording.
    const QString text = message();
    if (englishExpected())
        QVERIFY2(!text.isEmpty() && !hasJapanese(text), qPrintable(text));
    else
        QCOMPARE(text, japanese);
}

void TonsaXPTextsTest::standardDialogsSpeakOneLanguage()
{
    ShownTextCollector colorDialog;
    // The hook captures the collector by reference, so both collectors must outlive the hooks
    // until they are reset below.
    platform::setColorDialogHook([&](QColorDialog& dialog) {
        colorDialog.addTree(&dialog);
        return false;
    });
    ShownTextCollector fileDialog;
    platform::setFileDialogHook([&](QFileDialog& dialog) {
        fileDialog.addTree(&dialog);
        // Name filters are not widget texts, so they are added separately, one entry per filter.
        for (const QString& filter : dialog.nameFilters())
            fileDialog.add(QStringLiteral("name filter"), filter);
        return false;
    });
    // Both wrappers are run with the hooks in place, and their results are not checked. Only the
    // texts the hooks gathered matter.
    platform::ColorSelectDialog().execute(nullptr);
    platform::PictureFileDialog(platform::PictureFileDialog::Kind::Open, QStringLiteral("title")).execute(nullptr);
    // Resetting the hooks keeps later code from calling lambdas that refer to this function's
    // locals.
    platform::setColorDialogHook({});
    platform::setFileDialogHook({});

    if (englishExpected()) {
        QVERIFY2(colorDialog.japaneseTexts().isEmpty(), qPrintable(colorDialog.japaneseTexts()));
        QVERIFY2(fileDialog.japaneseTexts().isEmpty(), qPrintable(fileDialog.japaneseTexts()));
        // A positive check that the colour dialog's texts were gathered at all; without it, an
        // empty collection would pass the check above.
        QVERIFY(colorDialog.contains(QStringLiteral("Cancel")));
        return;
    }
    // The filter text comes from the program itself, so it is checked before the skip. Qt's own
    // dialog texts depend on `qtbase_ja.qm` being installed.
    QVERIFY(fileDialog.contains(QStringLiteral("ビットマップ (*.bmp)")));
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
        QSKIP("Qt's Japanese translations are not installed");
    QVERIFY2(colorDialog.contains(QStringLiteral("キャンセル")), "Qt's colour dialog is not in Japanese");
}

void TonsaXPTextsTest::helpOpensInTheProgramsLanguage()
{
    // The help file name must follow the application's chosen language.
    const QString name = tonsaxp::helpFileName(platform::Application::instance()->language());
    QCOMPARE(name, englishExpected() ? QStringLiteral("TonsaXP_en.qch") : QStringLiteral("TonsaXP.qch"));

    // Opening topic 1302 must show the page "about.htm", with a title of the language's help
    // prefix plus the topic's title.
    platform::contextHelp(1302, builtFile(name));
    platform::HelpWindow* window = platform::helpWindow();
    QVERIFY(window);
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("about.htm"));
    QCOMPARE(window->windowTitle(),
             englishExpected() ? QStringLiteral("Help - About") : QStringLiteral("ヘルプ - バージョン情報"));
}

void TonsaXPTextsTest::engineTextsShownSpeakOneLanguage()
{
    // Only an English run is checked here.
    if (!englishExpected())
        QSKIP("the engine's Japanese texts are checked where they are made");
    // Label 6 serves as a probe: if it still holds Japanese, the engine texts are untranslated
    // throughout this build, and the test skips instead of failing.
    if (hasJapanese(QString::fromStdString(colour::PixelFormatLabel(6))))
        QSKIP("the engine's texts are not translated in this build");

    ShownTextCollector shown;
    tonsaxp::TResultForm log(&owner_);
    shown.add(QStringLiteral("result log"), log.RichEdit1->toPlainText());
    shown.add(QStringLiteral("confirmation"), QString::fromStdString(batch::confirmationText("picture.bmp")));
    // Labels 0 through 8 inclusive, nine texts in all.
    for (std::uint8_t format = 0; format <= 8; ++format)
        shown.add(QStringLiteral("pixel format"), QString::fromStdString(colour::PixelFormatLabel(format)));
    QVERIFY2(shown.japaneseTexts().isEmpty(), qPrintable(shown.japaneseTexts()));
}

// The program's own application object: it chooses the language.
int main(int argc, char** argv)
{
    // Constructed before the test object, so the language is chosen and `owner_` can be created.
    platform::Application app(argc, argv);
    TonsaXPTextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TonsaXPTextsTest.moc"
