// SPDX-License-Identifier: GPL-2.0-or-later
// The built help file: every help number the program can ask for, its keywords
// and topics open real pages, its pages link only to pages it holds, and a file
// that is missing or broken is reported instead of shown.

#include "platform/help/HelpFile.h"
#include "platform/help/HelpResolve.h"

#include <QFile>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using platform::HelpAnswer;
using platform::HelpFile;
using platform::HelpRequest;
using Kind = platform::HelpRequest::Kind;

namespace {

// This is the help file the build put beside the program in the build tree. Every test here except
// the unusable-file ones reads it through file_.
const QString builtHelpFile = QStringLiteral(TONSA_BINARY_DIR "/bin/TonsaXP.qch");

// Pages are compared by file name only, so the namespace and folder parts of the help URL don't
// matter. An empty URL gives an empty string, which the topic rows use to mean "no page".
QString pageName(const QUrl& url)
{
    return url.fileName();
}

} // namespace

class HelpFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contextNumbersOpenTheirPages_data();
    void contextNumbersOpenTheirPages();
    void unmappedNumberIsReported();
    void keywordsOpenTheirPages_data();
    void keywordsOpenTheirPages();
    void emptyKeywordOpensTheStartPage();
    void unknownKeywordOpensTheIndex();
    void topicsOpenThePageOfTheirName_data();
    void topicsOpenThePageOfTheirName();
    void linksLeadToPagesOfTheFile();
    void unusableFilesAreReported_data();
    void unusableFilesAreReported();

private:
    HelpFile file_;
};

void HelpFileTest::initTestCase()
{
    // If the built file cannot be opened, initTestCase fails and QtTest runs none of the other
    // slots.
    QVERIFY2(file_.open(builtHelpFile), qPrintable(file_.error()));
}

void HelpFileTest::contextNumbersOpenTheirPages_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");

    // Every number an action, a menu entry or a handler of the main window asks for.
    QTest::newRow("0 menus") << 0 << "index.htm" << "Tonsa for XP ヘルプ";
    QTest::newRow("1000 unknown command") << 1000 << "index.htm" << "Tonsa for XP ヘルプ";
    QTest::newRow("1101 open") << 1101 << "file_open.htm" << "画像を開く";
    QTest::newRow("1102 save") << 1102 << "file_save.htm" << "画像の保存";
    QTest::newRow("1103 many pictures") << 1103 << "batch.htm" << "複数画像の処理";
    QTest::newRow("1104 exit") << 1104 << "file_exit.htm" << "終了";
    QTest::newRow("1201 paste") << 1201 << "edit_paste.htm" << "貼り付け";
    QTest::newRow("1202 copy") << 1202 << "edit_copy.htm" << "コピー";
    QTest::newRow("1203 pick") << 1203 << "color_pick.htm" << "画像から色を抽出";
    QTest::newRow("1204 colour dialog") << 1204 << "color_select.htm" << "色の設定";
    QTest::newRow("1205 exchange") << 1205 << "color_change.htm" << "色交換実行";
    QTest::newRow("1206 invert") << 1206 << "color_inv.htm" << "色反転実行";
    QTest::newRow("1207 grayscale") << 1207 << "color_gray.htm" << "グレースケール実行";
    QTest::newRow("1208 invert and grayscale") << 1208 << "color_invgray.htm" << "反転＆グレースケール";
    QTest::newRow("1209 run button and modes") << 1209 << "run_mode.htm" << "実行ボタンとモード";
    QTest::newRow("1301 help") << 1301 << "help.htm" << "ヘルプの使い方";
    QTest::newRow("1302 version") << 1302 << "about.htm" << "バージョン情報";
}

void HelpFileTest::contextNumbersOpenTheirPages()
{
    QFETCH(int, context);
    QFETCH(QString, page);
    QFETCH(QString, heading);

    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Context, context, {}, builtHelpFile});

    QVERIFY2(answer.message.isEmpty(), qPrintable(answer.message));
    QCOMPARE(pageName(answer.page), page);
    const QString html = QString::fromUtf8(file_.fileData(answer.page));
    // arg inserts the heading verbatim. The check therefore proves the page is the right one, not
    // merely a page of the right name.
    QVERIFY2(html.contains(QStringLiteral("<h1>%1</h1>").arg(heading)), qPrintable(heading));
}

void HelpFileTest::unmappedNumberIsReported()
{
    // 1210 is one past 1209, the highest 12xx number in the table. An unmapped number must give no
    // page and a message that names the number.
    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Context, 1210, {}, builtHelpFile});

    QVERIFY(answer.page.isEmpty());
    QVERIFY(answer.message.contains(QStringLiteral("1210")));
}

void HelpFileTest::keywordsOpenTheirPages_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");

    // Several keywords lead to one page, for instance three to file_open.htm. Similar keywords can
    // also lead to different pages: グレースケール opens color_gray.htm but グレースケールモード opens
    // run_mode.htm, so a keyword must match as a whole and not by prefix.
    QTest::newRow("open") << "画像を開く" << "file_open.htm";
    QTest::newRow("drag and drop") << "ドラッグ＆ドロップ" << "file_open.htm";
    QTest::newRow("unsupported format") << "未サポートフォーマット" << "file_open.htm";
    QTest::newRow("batch") << "連続処理" << "batch.htm";
    QTest::newRow("pick colour 2") << "画像から色2を抽出" << "color_pick.htm";
    QTest::newRow("eyedropper") << "スポイト" << "color_pick.htm";
    QTest::newRow("colour 1") << "色1" << "color_select.htm";
    QTest::newRow("grayscale") << "グレースケール" << "color_gray.htm";
    QTest::newRow("grayscale mode") << "グレースケールモード" << "run_mode.htm";
    QTest::newRow("version") << "バージョン情報" << "about.htm";
}

void HelpFileTest::keywordsOpenTheirPages()
{
    QFETCH(QString, keyword);
    QFETCH(QString, page);

    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Keyword, 0, keyword, builtHelpFile});

    QCOMPARE(pageName(answer.page), page);
    QVERIFY(!answer.showIndex);
}

void HelpFileTest::emptyKeywordOpensTheStartPage()
{
    // An empty keyword is not an unknown one: it opens the start page with no index and no
    // message.
    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Keyword, 0, {}, builtHelpFile});

    QCOMPARE(pageName(answer.page), QStringLiteral("index.htm"));
    QVERIFY(!answer.showIndex);
    QVERIFY(answer.message.isEmpty());
}

void HelpFileTest::unknownKeywordOpensTheIndex()
{
    const QString keyword = QStringLiteral("存在しない言葉");
    // An unknown keyword shows the index with that keyword filled in, and index.htm is still given
    // as the page behind it.
    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Keyword, 0, keyword, builtHelpFile});

    QVERIFY(answer.showIndex);
    QCOMPARE(answer.indexKeyword, keyword);
    QCOMPARE(pageName(answer.page), QStringLiteral("index.htm"));
}

void HelpFileTest::topicsOpenThePageOfTheirName_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page");

    // The rows come from the file itself. Each .htm page gives a topic of its name minus the four
    // characters ".htm", so batch.htm gives the topic "batch". Any page added to the file is
    // covered with no change here.
    const QString ns = QHelpEngineCore::namespaceName(builtHelpFile);
    const QList<QUrl> pages = file_.engine()->files(ns, QString(), QStringLiteral("htm"));
    QVERIFY(!pages.isEmpty());
    for (const QUrl& url : pages) {
        const QString name = pageName(url);
        QTest::newRow(qPrintable(name)) << name.chopped(4) << name;
    }
    // An empty page means no page is expected. For "batch.htm" the resolver appends ".htm" itself
    // and looks for batch.htm.htm, which is not in the file, so the message must name
    // "batch.htm.htm".
    QTest::newRow("abc, no such page") << "abc" << "";
    QTest::newRow("name with its extension") << "batch.htm" << "";
}

void HelpFileTest::topicsOpenThePageOfTheirName()
{
    QFETCH(QString, topic);
    QFETCH(QString, page);

    const HelpAnswer answer = resolveHelpRequest(file_, {Kind::Topic, 0, topic, builtHelpFile});

    QCOMPARE(pageName(answer.page), page);
    if (page.isEmpty())
        QVERIFY(answer.message.contains(topic + QStringLiteral(".htm")));
}

void HelpFileTest::linksLeadToPagesOfTheFile()
{
    const QString ns = QHelpEngineCore::namespaceName(builtHelpFile);
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#]+)(?:#[^"]*)?")re"));
    int links = 0;
    for (const QUrl& page : file_.engine()->files(ns, QString(), QStringLiteral("htm"))) {
        const QString html = QString::fromUtf8(file_.fileData(page));
        for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
            const QUrl target = page.resolved(QUrl(match.captured(1)));
            QVERIFY2(!file_.fileData(target).isEmpty(),
                     qPrintable(pageName(page) + QStringLiteral(" → ") + match.captured(1)));
            ++links;
        }
    }
    // At least one link must have been checked, so the test cannot pass on pages that hold no
    // links at all.
    QVERIFY(links > 0);
}

void HelpFileTest::unusableFilesAreReported_data()
{
    // An empty content row makes no file, so "missing" tests a path that does not exist.
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist

    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a help file") << QByteArray("これはヘルプ ファイルではありません\n");
}

void HelpFileTest::unusableFilesAreReported()
{
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    // The file carries the real help file's name, so the name alone cannot make it usable. The
    // folder and its contents go when dir is destroyed.
    const QString path = dir.filePath(QStringLiteral("TonsaXP.qch"));
    if (!content.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content), content.size());
    }

    HelpFile file;
    QVERIFY(!file.open(path));
    QVERIFY2(file.error().contains(path), qPrintable(file.error()));
    // Each kind of request made against a file that failed to open must give no page and exactly
    // the open error as its message. The user then sees why the file is unusable rather than an
    // empty viewer.
    for (const HelpRequest& request : {HelpRequest{Kind::Context, 1101, {}, path}, HelpRequest{Kind::Keyword, 0, {}, path},
                                       HelpRequest{Kind::Topic, 0, QStringLiteral("index"), path}}) {
        const HelpAnswer answer = resolveHelpRequest(file, request);
        QVERIFY(answer.page.isEmpty());
        QCOMPARE(answer.message, file.error());
    }
}

QTEST_MAIN(HelpFileTest)
#include "HelpFileTest.moc"
