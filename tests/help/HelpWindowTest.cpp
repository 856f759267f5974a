// SPDX-License-Identifier: GPL-2.0-or-later
// Our help window as the help system drives it: made on first use and reused,
// showing the asked-for page, the keyword index for an unknown keyword, and a
// help file it cannot open reported in its own page area.

#include "platform/help/HelpSystem.h"
#include "platform/help/HelpWindow.h"

#include <QListView>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

namespace {

// Path of the help file the build produces; TONSA_BINARY_DIR is spliced in as a string literal at
// compile time, so every test that wants a readable file points at this one fixed path.
const QString builtHelpFile = QStringLiteral(TONSA_BINARY_DIR "/bin/TonsaXP.qch");

// Takes the first QTextBrowser among the window's children and returns its plain text, or an empty
// string when there is none, so a startsWith or contains check then fails instead of dereferencing
// null.
QString shownText(platform::HelpWindow* window)
{
    auto* browser = window->findChild<QTextBrowser*>();
    return browser ? browser->toPlainText() : QString();
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void madeOnFirstUseAndReused();
    void requestsShowTheirPages_data();
    void requestsShowTheirPages();
    void unknownKeywordShowsTheIndexAtIt();
    void shownPageIsMarkedInTheContents();
    void missingHelpFileIsReportedInTheWindow();
    void aHelpFileThatAppearsLaterIsOpened();
    void openHelpDoesNotKeepTheProgramRunning();
};

void HelpWindowTest::madeOnFirstUseAndReused()
{
    // QtTest runs slots in declaration order and the window outlives each slot, so this holds only
    // while this slot is the first to call the help functions.
    QVERIFY(!platform::helpWindow());

    platform::contextHelp(1101, builtHelpFile);
    platform::HelpWindow* first = platform::helpWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());

    // Hiding first makes the second request prove that a reused window is shown again, and the
    // pointer comparison proves that no second window was made.
    first->hide();
    platform::contextHelp(1102, builtHelpFile);
    QCOMPARE(platform::helpWindow(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->currentPage().fileName(), QStringLiteral("file_save.htm"));
}

void HelpWindowTest::requestsShowTheirPages_data()
{
    // The request kind travels as an int and is cast back to HelpRequest::Kind in the switch.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");

    using K = platform::HelpRequest::Kind;
    QTest::newRow("context 1203") << int(K::Context) << 1203 << "" << "color_pick.htm" << "画像から色を抽出";
    QTest::newRow("context 1000") << int(K::Context) << 1000 << "" << "index.htm" << "Tonsa for XP ヘルプ";
    // An empty keyword lands on the same start page as context 1000 rather than on the keyword
    // index, which stays hidden for every row.
    QTest::newRow("empty keyword") << int(K::Keyword) << 0 << "" << "index.htm" << "Tonsa for XP ヘルプ";
    QTest::newRow("keyword") << int(K::Keyword) << 0 << "色反転" << "color_inv.htm" << "色反転実行";
    QTest::newRow("topic") << int(K::Topic) << 0 << "batch" << "batch.htm" << "複数画像の処理";
}

void HelpWindowTest::requestsShowTheirPages()
{
    QFETCH(int, kind);
    QFETCH(int, context);
    QFETCH(QString, text);
    QFETCH(QString, page);
    QFETCH(QString, title);

    switch (static_cast<platform::HelpRequest::Kind>(kind)) {
    case platform::HelpRequest::Kind::Context:
        platform::contextHelp(context, builtHelpFile);
        break;
    case platform::HelpRequest::Kind::Keyword:
        platform::keywordHelp(text, builtHelpFile);
        break;
    case platform::HelpRequest::Kind::Topic:
        platform::topicHelp(text, builtHelpFile);
        break;
    }

    platform::HelpWindow* window = platform::helpWindow();
    QVERIFY(window);
    // An empty message means the file opened; the title is "ヘルプ - " followed by the page's own
    // title, and the page text begins with that title.
    QVERIFY(window->message().isEmpty());
    QCOMPARE(window->currentPage().fileName(), page);
    QVERIFY(!window->indexShown());
    QCOMPARE(window->windowTitle(), QStringLiteral("ヘルプ - ") + title);
    QVERIFY(shownText(window).startsWith(title));
}

void HelpWindowTest::unknownKeywordShowsTheIndexAtIt()
{
    // "色" names no page by itself but is part of longer entries such as "色反転", so the index opens
    // positioned at it.
    platform::keywordHelp(QStringLiteral("色"), builtHelpFile);

    platform::HelpWindow* window = platform::helpWindow();
    QVERIFY(window->indexShown());
    QCOMPARE(window->indexKeyword(), QStringLiteral("色"));
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("index.htm"));

    // The index lists the entries that hold the keyword, once it has been read.
    auto* index = window->findChild<QListView*>();
    // QTRY_VERIFY polls because the index fills in only once it has been read; every listed row
    // must then hold the keyword, and one row must be current.
    QTRY_VERIFY(index->model() && index->model()->rowCount() > 0);
    for (int row = 0; row < index->model()->rowCount(); ++row)
        QVERIFY(index->model()->index(row, 0).data().toString().contains(QStringLiteral("色")));
    QVERIFY(index->currentIndex().isValid());
}

void HelpWindowTest::shownPageIsMarkedInTheContents()
{
    platform::contextHelp(1207, builtHelpFile);

    auto* contents = platform::helpWindow()->findChild<QTreeView*>();
    // Polled as well, since the contents tree marks the entry for the shown page only after it
    // loads.
    QTRY_COMPARE(contents->currentIndex().data().toString(), QStringLiteral("グレースケール実行"));
}

void HelpWindowTest::missingHelpFileIsReportedInTheWindow()
{
    // A non-ASCII folder name checks that the path reaches the message with its text intact.
    const QString missing = QStringLiteral("/nonexistent/フォルダ/TonsaXP.qch");

    platform::contextHelp(1101, missing);

    platform::HelpWindow* window = platform::helpWindow();
    QVERIFY(window->isVisible());
    // No page opens; the path shows up both in message() and in the browser text the user sees.
    QVERIFY(window->currentPage().isEmpty());
    QVERIFY2(window->message().contains(missing), qPrintable(window->message()));
    QVERIFY(shownText(window).contains(missing));

    // The window recovers as soon as a request names a usable file.
    platform::contextHelp(1101, builtHelpFile);
    // The same window is reused, and a request that succeeds clears the earlier message.
    QVERIFY(window->message().isEmpty());
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("file_open.htm"));
}

void HelpWindowTest::aHelpFileThatAppearsLaterIsOpened()
{
    // The directory starts empty and is removed with the copied file when the slot ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TonsaXP.qch"));

    platform::contextHelp(1302, path);
    QVERIFY(!platform::helpWindow()->message().isEmpty());

    // The file is copied to the very path that just failed, so the window must retry it rather
    // than keep reporting the first failure.
    QVERIFY(QFile::copy(builtHelpFile, path));
    platform::contextHelp(1302, path);
    QVERIFY(platform::helpWindow()->message().isEmpty());
    QCOMPARE(platform::helpWindow()->currentPage().fileName(), QStringLiteral("about.htm"));
}

void HelpWindowTest::openHelpDoesNotKeepTheProgramRunning()
{
    // Runs the program's event loop: the last test, since the loop then quits.
    QWidget mainWindow;
    mainWindow.show();
    platform::contextHelp(1104, builtHelpFile);
    QVERIFY(platform::helpWindow()->isVisible());
    constexpr int stillRunning = 1;
    // With a zero delay the main window closes as soon as the loop starts; the help window is
    // still visible, so the loop can end with 0 only if that window does not keep it running.
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    // If the loop is still running after five seconds, this timer ends it with 1 and the
    // comparison fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(stillRunning); });

    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
