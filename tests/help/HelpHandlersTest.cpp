// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's help: the help command, the help event handler's command
// table and the help-file path rule, observed through the requests they make.

#include "tonsaxp/HelpHandlers.h"
#include "platform/qt/Application.h"
#include "tests/support/RecordingViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using platform::HelpRequest;
using Kind = platform::HelpRequest::Kind;

// HelpRequest is made known to QMetaType so that QTest columns and QFETCH can carry it and lists
// of it.
Q_DECLARE_METATYPE(platform::HelpRequest)

namespace {

// init sets this path on the application before each test, so every expected request below carries
// it. The locateHelpFile test changes the path on purpose.
const QString helpFile = QStringLiteral("/opt/tonsa/bin/TonsaXP.qch");

// Context requests carry only a number. The keyword and topic helpers below carry text, with the
// number left at 0.
HelpRequest context(int number)
{
    return {Kind::Context, number, QString(), helpFile};
}

HelpRequest keyword(const QString& text)
{
    return {Kind::Keyword, 0, text, helpFile};
}

HelpRequest topic(const QString& text)
{
    return {Kind::Topic, 0, text, helpFile};
}

// Keyword texts as they arrive with command 258: zero-terminated UTF-8.
const char keywordAbc[] = "abc";
// The source bytes are UTF-8, so the handler must decode command 258's text as UTF-8 to produce
// 色交換. The arrays have static storage because their addresses travel as qintptr data in the rows.
const char keywordJapanese[] = "色交換";
// An empty string and a null pointer (the "258 no text" row) must both give a topic request with
// empty text.
const char keywordEmpty[] = "";

} // namespace

class HelpHandlersTest : public QObject {
    Q_OBJECT
private slots:
    // Resetting here keeps one test's help-file change from reaching the next.
    void init() { platform::Application::instance()->setHelpFile(helpFile); }

    void applicationHelpServesEveryCommand_data();
    void applicationHelpServesEveryCommand();
    void helpOpenFollowsPickMode_data();
    void helpOpenFollowsPickMode();
    void helpFileBesideProgram_data();
    void helpFileBesideProgram();
    void helpFileForProgramPrefersTheFileBesideIt_data();
    void helpFileForProgramPrefersTheFileBesideIt();
    void locateHelpFileUsesTheRunningProgram();
};

// Commands 1 and 8 take data as the context number. Command 13 makes no request at all. Command
// 258 reads data as a pointer to text and asks for that topic. Commands 3 and 11, and any other
// number, including 0, 257 and 65535, fall back to context 1000 whatever their data.
void HelpHandlersTest::applicationHelpServesEveryCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<qintptr>("data");
    QTest::addColumn<QList<HelpRequest>>("expected");

    QTest::newRow("1 context") << 1 << qintptr(1101) << QList{context(1101)};
    QTest::newRow("1 context 0") << 1 << qintptr(0) << QList{context(0)};
    QTest::newRow("8 menu entry") << 8 << qintptr(1209) << QList{context(1209)};
    QTest::newRow("8 top-level menu") << 8 << qintptr(0) << QList{context(0)};
    QTest::newRow("13 pop-up position") << 13 << qintptr(0x00C80064) << QList<HelpRequest>{};
    QTest::newRow("258 keyword abc") << 258 << reinterpret_cast<qintptr>(keywordAbc) << QList{topic("abc")};
    QTest::newRow("258 Japanese keyword") << 258 << reinterpret_cast<qintptr>(keywordJapanese)
                                          << QList{topic(QStringLiteral("色交換"))};
    QTest::newRow("258 empty keyword") << 258 << reinterpret_cast<qintptr>(keywordEmpty) << QList{topic(QString())};
    QTest::newRow("258 no text") << 258 << qintptr(0) << QList{topic(QString())};
    QTest::newRow("3 contents") << 3 << qintptr(0) << QList{context(1000)};
    QTest::newRow("11 finder") << 11 << qintptr(0) << QList{context(1000)};
    QTest::newRow("0") << 0 << qintptr(1101) << QList{context(1000)};
    QTest::newRow("257 key") << 257 << qintptr(1101) << QList{context(1000)};
    QTest::newRow("65535") << 65535 << qintptr(1101) << QList{context(1000)};
}

void HelpHandlersTest::applicationHelpServesEveryCommand()
{
    QFETCH(int, command);
    QFETCH(qintptr, data);
    QFETCH(QList<HelpRequest>, expected);

    RecordingViewer viewer;
    // callHelp starts true so the test can see the handler clear it. It must be cleared, and the
    // command reported handled, even for command 13, which asks for nothing.
    bool callHelp = true;
    const bool handled = tonsaxp::applicationHelp(static_cast<quint16>(command), data, callHelp);

    QVERIFY(handled);
    QVERIFY(!callHelp);
    QCOMPARE(viewer.shown, expected);
}

void HelpHandlersTest::helpOpenFollowsPickMode_data()
{
    QTest::addColumn<bool>("picking");
    QTest::addColumn<HelpRequest>("expected");

    // While colours are being picked, help opens context 1203, the colour-pick page in
    // HelpFileTest's table. Otherwise it asks for an empty keyword, which HelpFileTest shows opens
    // the start page.
    QTest::newRow("picking") << true << context(1203);
    QTest::newRow("not picking") << false << keyword(QString());
}

void HelpHandlersTest::helpOpenFollowsPickMode()
{
    QFETCH(bool, picking);
    QFETCH(HelpRequest, expected);

    RecordingViewer viewer;
    tonsaxp::helpOpen(picking);

    QCOMPARE(viewer.shown, QList{expected});
}

void HelpHandlersTest::helpFileBesideProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("expected");

    // Only the help file's last name component is kept and put in the program's folder.
    // "/usr/share/doc/TonsaXP.qch" becomes "/opt/tonsa/bin/TonsaXP.qch". A program with no folder
    // gives the bare name. A help file ending in '/', or an empty one, has no name, so the result
    // is the program's folder with its trailing slash.
    QTest::newRow("bare name") << "/opt/tonsa/bin/TonsaXP" << "TonsaXP.qch" << "/opt/tonsa/bin/TonsaXP.qch";
    QTest::newRow("name with a folder") << "/opt/tonsa/bin/TonsaXP" << "/usr/share/doc/TonsaXP.qch"
                                        << "/opt/tonsa/bin/TonsaXP.qch";
    QTest::newRow("relative folder") << "/opt/tonsa/bin/TonsaXP" << "help/TonsaXP.qch" << "/opt/tonsa/bin/TonsaXP.qch";
    QTest::newRow("already beside") << "/opt/tonsa/bin/TonsaXP" << "/opt/tonsa/bin/TonsaXP.qch"
                                    << "/opt/tonsa/bin/TonsaXP.qch";
    QTest::newRow("Japanese names") << "/home/利用者/表ツール/TonsaXP" << "/tmp/ヘルプ.qch"
                                    << "/home/利用者/表ツール/ヘルプ.qch";
    QTest::newRow("program in the root") << "/TonsaXP" << "TonsaXP.qch" << "/TonsaXP.qch";
    QTest::newRow("program without folder") << "TonsaXP" << "x/TonsaXP.qch" << "TonsaXP.qch";
    QTest::newRow("help file a folder") << "/opt/tonsa/bin/TonsaXP" << "/usr/share/" << "/opt/tonsa/bin/";
    QTest::newRow("empty help file") << "/opt/tonsa/bin/TonsaXP" << "" << "/opt/tonsa/bin/";
}

void HelpHandlersTest::helpFileBesideProgram()
{
    QFETCH(QString, program);
    QFETCH(QString, helpFile);
    QFETCH(QString, expected);

    QCOMPARE(tonsaxp::helpFileBesideProgram(program, helpFile), expected);
}

void HelpHandlersTest::helpFileForProgramPrefersTheFileBesideIt_data()
{
    QTest::addColumn<QStringList>("present"); // files made under a temporary prefix
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("expected"); // relative to the prefix

    // The program sits at prefix/bin/TonsaXP. The file beside it is tried first, then share/tonsa
    // under the same prefix. Only a file counts: a folder of that name under share is passed over.
    // When neither exists, the path beside the program is returned so the error names it.
    // TonsaXP_en.qch is not present anywhere, so it also falls back beside the program.
    const QString beside = QStringLiteral("bin/TonsaXP.qch");
    const QString installed = QStringLiteral("share/tonsa/TonsaXP.qch");
    QTest::newRow("build tree: beside the program") << QStringList{beside} << "TonsaXP.qch" << beside;
    QTest::newRow("installed: under share") << QStringList{installed} << "TonsaXP.qch" << installed;
    QTest::newRow("both: beside wins") << QStringList{beside, installed} << "TonsaXP.qch" << beside;
    QTest::newRow("neither: beside, for the error") << QStringList{} << "TonsaXP.qch" << beside;
    QTest::newRow("a folder given is dropped") << QStringList{installed} << "/usr/share/doc/TonsaXP.qch" << installed;
    QTest::newRow("another file's name") << QStringList{installed} << "TonsaXP_en.qch"
                                         << "bin/TonsaXP_en.qch";
    QTest::newRow("Japanese name installed") << QStringList{QStringLiteral("share/tonsa/ヘルプ.qch")} << "ヘルプ.qch"
                                             << "share/tonsa/ヘルプ.qch";
    QTest::newRow("a folder of that name under share")
        << QStringList{QStringLiteral("share/tonsa/TonsaXP.qch/page.htm")} << "TonsaXP.qch" << beside;
}

void HelpHandlersTest::helpFileForProgramPrefersTheFileBesideIt()
{
    QFETCH(QStringList, present);
    QFETCH(QString, helpFile);
    QFETCH(QString, expected);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    for (const QString& file : present) {
        // mkpath makes the parent folders. For "share/tonsa/TonsaXP.qch/page.htm" this turns
        // TonsaXP.qch into a folder holding an empty file.
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile made(root.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }

    // The program itself is never created, so the result depends only on the help files present.
    QCOMPARE(tonsaxp::helpFileForProgram(root.filePath(QStringLiteral("bin/TonsaXP")), helpFile),
             root.filePath(expected));
}

void HelpHandlersTest::locateHelpFileUsesTheRunningProgram()
{
    auto* app = platform::Application::instance();
    // The path is set somewhere else first, so the comparison below can only pass if
    // locateHelpFile replaced it with the running test binary's folder, keeping the name
    // TonsaXP.qch.
    app->setHelpFile(QStringLiteral("/somewhere/else/TonsaXP.qch"));

    tonsaxp::locateHelpFile();

    QCOMPARE(app->helpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/TonsaXP.qch"));

    // The handlers ask for the file where the program now looks for it.
    RecordingViewer viewer;
    tonsaxp::helpOpen(false);
    // value(0) gives a default request when nothing was recorded, so a missing request fails the
    // comparison instead of reading out of range.
    QCOMPARE(viewer.shown.value(0).helpFile, app->helpFile());
}

// A hand-written main builds platform::Application before the tests run, because init and the
// handlers reach it through Application::instance().
int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    HelpHandlersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpHandlersTest.moc"
