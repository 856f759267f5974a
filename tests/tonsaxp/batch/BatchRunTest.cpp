// SPDX-License-Identifier: GPL-2.0-or-later
// The run over real files in a temporary folder, with the confirmation answered
// from a script and the log read back from the window's text view.

#include "BatchTestSupport.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "tonsaxp/BatchRun.h"
#include "tonsaxp/ResultForm.h"
#include "engine/batch/BatchLog.h"
#include "engine/colour/ModeLabel.h"

#include <QApplication>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

using namespace batchtest;
using batch::BatchAnswer;

// QTest data columns and QFETCH need QList<BatchAnswer> registered as a metatype.
Q_DECLARE_METATYPE(QList<batch::BatchAnswer>)

namespace {

// The first line of every log, even when no file is given.
const QString kHeading = QStringLiteral("Tonsa for XP 連続処理の結果");

// Expected folder line: the label, a tab, then the folder exactly as Pictures::folder returns it,
// trailing slash included.
QString folderText(const QString& folder)
{
    return QStringLiteral("フォルダ:\t") + folder;
}

// Expected done line. For example, the mode label "色反転モード" and the file "p0.bmp" give that label
// followed by "処理しました:", a tab and "p0.bmp".
QString doneText(const QString& modeLabel, const QString& name)
{
    return modeLabel + QStringLiteral("処理しました:\t") + name;
}

// A folder of sample bitmaps, remembering each file's original bytes.
struct Pictures {
    QTemporaryDir root;
    QStringList paths;
    std::vector<std::vector<std::uint8_t>> originals;

    // mkpath succeeds when the folder already exists, so this can be called again for the same
    // sub. The trailing slash is part of the form the log's folder lines are compared against.
    QString folder(const QString& sub)
    {
        const QString dir = root.path() + QLatin1Char('/') + sub;
        QDir().mkpath(dir);
        return dir + QLatin1Char('/');
    }

    // paths and originals grow together, so index i pairs each file with its original bytes. The
    // order of add calls is also the order in which RunBatch receives the files.
    QString add(const QString& sub, const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        const QString path = folder(sub) + name;
        writeBytes(path, bytes);
        paths << path;
        originals.push_back(bytes);
        return path;
    }

    QString addPicture(const QString& sub, const QString& name)
    {
        // Seeding with the current file count gives each added picture different bytes.
        return add(sub, name, graphics::encodeBmp(samplePicture(static_cast<int>(paths.size()))));
    }

    bool unchanged(int i) const { return readBytes(paths[i]) == originals[static_cast<std::size_t>(i)]; }
    // Recomputes the expected bytes in-process for the given mode and compares them with the file
    // as it is now.
    bool processed(int i, colour::Operation mode) const
    {
        return readBytes(paths[i]) == processedBytes(originals[static_cast<std::size_t>(i)], mode);
    }
};

int logWindowsAlive(QWidget& owner)
{
    // Deferred deletions are delivered first, so a form the run scheduled for deletion is no
    // longer counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(owner.findChildren<tonsaxp::TResultForm*>().size());
}

} // namespace

class BatchRunTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. Resetting to the style's standard palette makes the colour checks
    // compare against known palette entries whatever an earlier test or the environment set.
    void init() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void emptyListShowsTheHeadingAlone()
    {
        FakeHost host;
        Script script;
        tonsaxp::RunBatch(host, {}, script.dialogs());
        QCOMPARE(script.questions.size(), 0);
        QCOMPARE(script.logShows, 1);
        QCOMPARE(textsOf(script.log), QStringList{kHeading});
        QCOMPARE(logWindowsAlive(host.owner), 0);
    }

    void answersDecideWhichFilesChange_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<batch::BatchAnswer>>("answers");
        QTest::addColumn<int>("questions");
        // '1' means the file must end up processed and gain a done line; '0' means its bytes stay
        // untouched.
        QTest::addColumn<QString>("changed"); // one digit per file

        using A = batch::BatchAnswer;
        QTest::newRow("yes, no, yes") << 3 << QList<A>{A::Yes, A::No, A::Yes} << 3 << "101";
        // YesToAll ends the asking: one question, then all five files are processed.
        QTest::newRow("yes to all on the first of five") << 5 << QList<A>{A::YesToAll} << 1 << "11111";
        QTest::newRow("yes to all later") << 4 << QList<A>{A::No, A::YesToAll} << 2 << "0111";
        // Closed skips only the file it was given for, and asking goes on for the next file.
        QTest::newRow("closed skips that file only") << 3 << QList<A>{A::Closed, A::Yes, A::Closed} << 3 << "010";
        // Abort ends the asking at once, so no file is changed.
        QTest::newRow("abort first") << 3 << QList<A>{A::Abort} << 1 << "000";
        QTest::newRow("abort after yes") << 3 << QList<A>{A::Yes, A::Abort} << 2 << "100";
    }

    void answersDecideWhichFilesChange()
    {
        QFETCH(int, files);
        QFETCH(QList<batch::BatchAnswer>, answers);
        QFETCH(int, questions);
        QFETCH(QString, changed);

        Pictures pics;
        const QString folder = pics.folder(QStringLiteral("one"));
        for (int i = 0; i < files; ++i) {
            pics.addPicture(QStringLiteral("one"), QStringLiteral("p%1.bmp").arg(i));
        }
        FakeHost host;
        Script script;
        // Once the scripted answers run out, Script answers Closed, so any further files are
        // skipped.
        script.answers.assign(answers.begin(), answers.end());

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QCOMPARE(script.questions.size(), questions);
        // All files share one folder, so only one folder line is expected after the heading.
        QStringList expected{kHeading, folderText(folder)};
        for (int i = 0; i < files; ++i) {
            if (changed[i] == QLatin1Char('1')) {
                QVERIFY2(pics.processed(i, host.mode), qPrintable(pics.paths[i]));
                // The label "色反転モード" fits here because FakeHost's mode starts as Invert, as
                // modeIsReadForEachFile also relies on.
                expected << doneText(QStringLiteral("色反転モード"), QStringLiteral("p%1.bmp").arg(i));
            } else {
                QVERIFY2(pics.unchanged(i), qPrintable(pics.paths[i]));
            }
        }
        QCOMPARE(textsOf(script.log), expected);
        QCOMPARE(script.logShows, 1);
    }

    void abortInTheMiddleOfTwoFolders()
    {
        Pictures pics;
        const QString a = pics.folder(QStringLiteral("A"));
        const QString b = pics.folder(QStringLiteral("B"));
        pics.addPicture(QStringLiteral("A"), QStringLiteral("1.bmp"));
        pics.addPicture(QStringLiteral("A"), QStringLiteral("2.bmp"));
        pics.addPicture(QStringLiteral("B"), QStringLiteral("3.bmp"));
        pics.addPicture(QStringLiteral("B"), QStringLiteral("4.bmp"));
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::Yes, batch::BatchAnswer::Abort};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QCOMPARE(script.questions.size(), 2);
        // After the abort nothing more is processed in A or B, yet B's folder line still appears,
        // because folder lines go on for the remaining files.
        QCOMPARE(textsOf(script.log),
                 (QStringList{kHeading, folderText(a), doneText(QStringLiteral("色反転モード"), QStringLiteral("1.bmp")),
                              folderText(b)}));
        QVERIFY(pics.processed(0, host.mode));
        for (int i = 1; i < 4; ++i) {
            QVERIFY(pics.unchanged(i));
        }
    }

    // A folder line is written whenever a file's folder differs from the previous file's. Coming
    // back to "Pics" writes it again, and "pics" counts as a different folder from "Pics".
    void folderLinesComeWhenTheFolderPartChanges()
    {
        // Alternating folders, and one differing only in letter case.
        Pictures pics;
        const QString a = pics.folder(QStringLiteral("Pics"));
        const QString b = pics.folder(QStringLiteral("other"));
        const QString lower = pics.folder(QStringLiteral("pics"));
        pics.addPicture(QStringLiteral("Pics"), QStringLiteral("1.bmp"));
        pics.addPicture(QStringLiteral("other"), QStringLiteral("2.bmp"));
        pics.addPicture(QStringLiteral("Pics"), QStringLiteral("3.bmp"));
        pics.addPicture(QStringLiteral("Pics"), QStringLiteral("4.bmp"));
        pics.addPicture(QStringLiteral("pics"), QStringLiteral("5.bmp"));
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::YesToAll};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        const QString mode = QStringLiteral("色反転モード");
        QCOMPARE(textsOf(script.log),
                 (QStringList{kHeading, folderText(a), doneText(mode, QStringLiteral("1.bmp")), folderText(b),
                              doneText(mode, QStringLiteral("2.bmp")), folderText(a),
                              doneText(mode, QStringLiteral("3.bmp")), doneText(mode, QStringLiteral("4.bmp")),
                              folderText(lower), doneText(mode, QStringLiteral("5.bmp"))}));
    }

    // Abort comes at the first question, yet the three remaining files still produce the folder
    // lines A, B and A again, with no done lines.
    void folderLinesGoOnAfterAbort()
    {
        Pictures pics;
        const QString a = pics.folder(QStringLiteral("A"));
        const QString b = pics.folder(QStringLiteral("B"));
        pics.addPicture(QStringLiteral("A"), QStringLiteral("1.bmp"));
        pics.addPicture(QStringLiteral("B"), QStringLiteral("2.bmp"));
        pics.addPicture(QStringLiteral("A"), QStringLiteral("3.bmp"));
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::Abort};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QCOMPARE(script.questions.size(), 1);
        QCOMPARE(textsOf(script.log), (QStringList{kHeading, folderText(a), folderText(b), folderText(a)}));
        QCOMPARE(host.processed, 0);
    }

    void questionNamesTheFileAndSitsAtTheOwnersMiddle()
    {
        Pictures pics;
        pics.addPicture(QStringLiteral("画像"), QStringLiteral("表.bmp"));
        FakeHost host;
        host.owner.setGeometry(40, 120, 300, 201);
        Script script;
        script.answers = {batch::BatchAnswer::No};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        // The question holds the fixed prompt, then "\n\r", then only the file name without its
        // folder.
        QCOMPARE(script.questions, QStringList{QStringLiteral("現在の設定で画像処理し、上書きします.\n\r表.bmp")});
        const QRect frame = host.owner.frameGeometry();
        // With no window frame, top 120 and height 201 give 120 + 201 / 2 = 120 + 100 = 220.
        QCOMPARE(script.tops.at(0), frame.top() + frame.height() / 2);
    }

    // Each expected value equals top + height / 2 with int division: 100 + 150 = 250, -301 + 2 =
    // -299, and -400 + 100 = -300.
    void confirmBoxTopTruncatesTowardZero_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expected");
        QTest::newRow("positive") << 100 << 301 << 250;
        QTest::newRow("odd height, negative top") << -301 << 5 << -299;
        QTest::newRow("negative result") << -400 << 200 << -300;
    }

    void confirmBoxTopTruncatesTowardZero()
    {
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, expected);
        QWidget owner;
        owner.setGeometry(10, top, 200, height);
        // A frame added by the window manager would shift frameGeometry away from the numbers in
        // the data rows.
        if (owner.frameGeometry() != owner.geometry()) {
            QSKIP("this platform plugin adds a window frame; the expected values assume none");
        }
        QCOMPARE(tonsaxp::confirmBoxTop(owner), expected);
    }

    void modeIsReadForEachFile()
    {
        Pictures pics;
        const QString folder = pics.folder(QStringLiteral("m"));
        pics.addPicture(QStringLiteral("m"), QStringLiteral("1.bmp"));
        pics.addPicture(QStringLiteral("m"), QStringLiteral("2.bmp"));
        FakeHost host;
        // Runs after the first file is processed and switches the mode to Gray. The second file
        // then comes out gray and gets the gray label, which shows that the mode is read again for
        // each file.
        host.afterProcess = [&host](graphics::Bitmap&) { host.mode = colour::Operation::Gray; };
        Script script;
        script.answers = {batch::BatchAnswer::YesToAll};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QVERIFY(pics.processed(0, colour::Operation::Invert));
        QVERIFY(pics.processed(1, colour::Operation::Gray));
        QCOMPARE(textsOf(script.log),
                 (QStringList{kHeading, folderText(folder), doneText(QStringLiteral("色反転モード"), QStringLiteral("1.bmp")),
                              doneText(QStringLiteral("グレースケール化"), QStringLiteral("2.bmp"))}));
    }

    void notABitmapGetsAFailureLineAndTheRunGoesOn()
    {
        Pictures pics;
        const QString folder = pics.folder(QStringLiteral("t"));
        pics.addPicture(QStringLiteral("t"), QStringLiteral("1.bmp"));
        // Plain text saved under a .bmp name: the run must log a failure, leave the file as it
        // was, and go on to the next file.
        const std::string text = "just some text, not a picture\n";
        pics.add(QStringLiteral("t"), QStringLiteral("text.bmp"), {text.begin(), text.end()});
        // The run takes bitmaps only: a PNG named .bmp is no bitmap here.
        pics.add(QStringLiteral("t"), QStringLiteral("png.bmp"),
                 readBytes(QStringLiteral(TONSA_CORPUS_DIR "/png/pngsuite/basn2c08.png")));
        pics.addPicture(QStringLiteral("t"), QStringLiteral("3.bmp"));
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::YesToAll};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QVERIFY(pics.processed(0, host.mode));
        QVERIFY(pics.unchanged(1));
        QVERIFY(pics.unchanged(2));
        QVERIFY(pics.processed(3, host.mode));
        // Failure line: the label, a tab, the file name, a tab, then the reason.
        const QString failure = QStringLiteral("処理できませんでした:\ttext.bmp\t未サポートフォーマット");
        const QString pngFailure = QStringLiteral("処理できませんでした:\tpng.bmp\t未サポートフォーマット");
        QCOMPARE(textsOf(script.log),
                 (QStringList{kHeading, folderText(folder),
                              doneText(QStringLiteral("色反転モード"), QStringLiteral("1.bmp")), failure, pngFailure,
                              doneText(QStringLiteral("色反転モード"), QStringLiteral("3.bmp"))}));
        // Index 3 is the text.bmp failure line, after the heading, the folder line and 1.bmp's
        // done line. Failure lines are bold and drawn in the tooltip colours.
        const ShownLine& line = script.log.at(3);
        QVERIFY(line.bold);
        QCOMPARE(line.foreground, QApplication::palette().color(QPalette::ToolTipText));
        QCOMPARE(line.background, QApplication::palette().color(QPalette::ToolTipBase));
    }

    // The loader sees an empty file as an empty bitmap: a done line, and the
    // file stays as it was, not an empty picture's 54 bytes.
    void emptyFileGetsADoneLineAndStaysEmpty()
    {
        Pictures pics;
        const QString folder = pics.folder(QStringLiteral("e"));
        // An empty byte vector gives a zero-length file.
        pics.add(QStringLiteral("e"), QStringLiteral("empty.bmp"), {});
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::Yes};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QVERIFY(pics.unchanged(0));
        QCOMPARE(textsOf(script.log), (QStringList{kHeading, folderText(folder),
                                                   doneText(QStringLiteral("色反転モード"), QStringLiteral("empty.bmp"))}));
    }

    // More than 16 MiB between the headers and the pixels, or after them, is
    // kept byte for byte: only the pixels change.
    void bytesAroundThePixelsAreKeptWhateverTheirSize()
    {
        // 16 MiB plus 4096 bytes = 16,781,312 bytes, just over the 16 MiB the test's title names.
        constexpr std::size_t kLarge = (16u << 20) + 4096;
        std::vector<std::uint8_t> bytes = graphics::encodeBmp(samplePicture(0));
        const auto le32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        // Reads the pixel-data offset stored little-endian at bytes 10..13 of the BMP file header.
        const std::uint32_t offset = bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (bytes[13] << 24);
        std::vector<std::uint8_t> gap(kLarge);
        for (std::size_t i = 0; i < gap.size(); ++i)
            gap[i] = static_cast<std::uint8_t>(i * 7);
        // The same gap goes in twice: once between the headers and the pixels, and once after the
        // pixel data.
        bytes.insert(bytes.begin() + offset, gap.begin(), gap.end());
        bytes.insert(bytes.end(), gap.begin(), gap.end());
        // Updates the size field at byte 2 and the pixel offset at byte 10, which grows by kLarge,
        // so the header still describes the enlarged file.
        le32(2, static_cast<std::uint32_t>(bytes.size()));
        le32(10, static_cast<std::uint32_t>(offset + kLarge));
        Pictures pics;
        pics.folder(QStringLiteral("g"));
        pics.add(QStringLiteral("g"), QStringLiteral("gap.bmp"), bytes);
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::Yes};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        // The expected bytes are computed from the enlarged original, so both gaps must come
        // through unchanged; the size check confirms the file did not grow or shrink.
        QVERIFY(pics.processed(0, host.mode));
        QCOMPARE(readBytes(pics.paths[0]).size(), bytes.size());
    }

    void formatChangeIsReportedWithBothFormats()
    {
        // Our writer keeps every format it reads, so the change comes from a
        // processing step that converts the bitmap, as another platform's might.
        Pictures pics;
        pics.folder(QStringLiteral("f"));
        // An 8-bit picture; the afterProcess hook below turns it into 24-bit, so the format
        // written differs from the format read.
        pics.add(QStringLiteral("f"), QStringLiteral("pal.bmp"), graphics::encodeBmp(samplePicture8(1)));
        FakeHost host;
        host.afterProcess = [](graphics::Bitmap& b) { b.setPixelFormat(graphics::PixelFormat::Bit24); };
        Script script;
        script.answers = {batch::BatchAnswer::Yes};

        tonsaxp::RunBatch(host, pics.paths, script.dialogs());

        QCOMPARE(script.log.size(), std::size_t(3));
        const ShownLine& line = script.log.at(2);
        // The logged text must be exactly what batch::formatChangeLine builds for these arguments.
        QCOMPARE(line.text, qs(batch::formatChangeLine("pal.bmp", 3, 6).text));
        QVERIFY(line.text.startsWith(QStringLiteral("フォーマット変更しました:\tpal.bmp\t")));
        QVERIFY(line.text.contains(QStringLiteral(" → ")));
        // Unlike failure lines, the format-change line is not bold, but it shares the tooltip
        // background.
        QVERIFY(!line.bold);
        QCOMPARE(line.background, QApplication::palette().color(QPalette::ToolTipBase));
        QCOMPARE(graphics::loadBmpFile(pics.paths[0].toStdString()).pixelFormat(), graphics::PixelFormat::Bit24);
    }

    void missingFileEndsTheRun()
    {
        Pictures pics;
        const QString folder = pics.folder(QStringLiteral("x"));
        pics.addPicture(QStringLiteral("x"), QStringLiteral("1.bmp"));
        // gone.bmp is never created and comes first, so the run fails before reaching 1.bmp.
        QStringList paths{folder + QStringLiteral("gone.bmp"), pics.paths[0]};
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::YesToAll};

        QVERIFY_THROWS_EXCEPTION(graphics::EFOpenError, tonsaxp::RunBatch(host, paths, script.dialogs()));

        // The exception ends the run before any log is shown, and no log window is left behind.
        QCOMPARE(script.logShows, 0);
        QVERIFY(pics.unchanged(0));
        QCOMPARE(logWindowsAlive(host.owner), 0);
    }
};

QTEST_MAIN(BatchRunTest)
#include "BatchRunTest.moc"
