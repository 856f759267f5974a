// SPDX-License-Identifier: GPL-2.0-or-later
// The shown picture and its file: start-up with a command line, open through the
// dialog, drops, paste, copy, save, and what caption, format label and command
// availability each state gives.

#include "MainFormSupport.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/qt/BitmapImage.h"
#include "tonsaxp/PaintBox.h"
#include "tonsaxp/PictureView.h"
#include "engine/colour/Operation.h"
#include "engine/colour/PixelFormatLabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using formtest::shownErrors;
using tonsaxp::TMainForm;

namespace {

// Bare caption. With a document the caption becomes this text followed by " -[name]", where name
// is the file name only.
const QString kTitle = QStringLiteral("Tonsa for XP");

// Builds the expected format label from the format's ordinal, so the tests need no per-format
// strings written out.
QString label(graphics::PixelFormat format)
{
    return QString::fromStdString(colour::PixelFormatLabel(graphics::ordinal(format)));
}

// Which picture commands are available after an idle pass.
QList<bool> pictureCommandsEnabled(TMainForm& form)
{
    // The idle pass runs first so each command's availability reflects the current document. The
    // eight commands are listed in a fixed order, which all() matches in size.
    formtest::idle();
    QList<bool> states;
    for (QAction* a : {formtest::action(form, "ColorPick1"), formtest::action(form, "ColorPick2"),
                       formtest::action(form, "ColorChange"), formtest::action(form, "ColorInv"),
                       formtest::action(form, "ColorGray"), formtest::action(form, "ColorInvGray"),
                       formtest::action(form, "EditCopy1"), formtest::action(form, "SavePicture1")})
        states.append(a->isEnabled());
    return states;
}

// A drop from a file manager: the drag enters the window, then is dropped.
void dropFiles(QWidget& target, const QStringList& files)
{
    // The MIME data lives on the stack until both events are done. The enter is sent before the
    // drop, in the same order a real drag delivers them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls.append(QUrl::fromLocalFile(f));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
}

// Gives eight equal values, one for each command that pictureCommandsEnabled reads.
QList<bool> all(bool value)
{
    return QList<bool>(8, value);
}

} // namespace

class MainFormDocumentTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    // QTest runs this before every test function. Collected errors and the clipboard start empty,
    // so error counts and paste availability do not depend on earlier tests.
    void init()
    {
        shownErrors().clear();
        QGuiApplication::clipboard()->clear();
    }

    void startsEmpty()
    {
        TMainForm form({});
        QCOMPARE(form.windowTitle(), kTitle);
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("ColorFormat"));
        QCOMPARE(formtest::labelBackground(form), platform::resolveColor(graphics::clBtnFace));
        QVERIFY(!form.pictureShown());
        QCOMPARE(pictureCommandsEnabled(form), all(false));
        QVERIFY(!formtest::action(form, "EditPaste1")->isEnabled()); // nothing on the clipboard
        QVERIFY(formtest::action(form, "ColorProcRun")->isEnabled());
        QVERIFY(formtest::action(form, "OpenPicture1")->isEnabled());
        QCOMPARE(form.processMode(), colour::Operation::Exchange);
        QCOMPARE(formtest::colorPanel(form, 1)->color(), graphics::clWhite);
        QCOMPARE(formtest::colorPanel(form, 2)->color(), graphics::clBlack);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        const QString a = formtest::writeBitmap(path("A.BMP"), formtest::smallPicture());
        const QString txt = formtest::writeBitmap(path("a.bmp.txt"), formtest::smallPicture());
        QTest::newRow("upper-case extension") << QStringList{a} << kTitle + " -[A.BMP]" << true;
        QTest::newRow("second argument ignored") << QStringList{a, txt} << kTitle + " -[A.BMP]" << true;
        QTest::newRow("not a .bmp name") << QStringList{txt} << kTitle << false;
        QTest::newRow("folder named .bmp") << QStringList{path("x.bmp/pic")} << kTitle << false;
        QTest::newRow("no argument") << QStringList{} << kTitle << false;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        TMainForm form(arguments);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.pictureShown(), shown);
        QVERIFY(shownErrors().isEmpty());
    }

    // The relative name is resolved against the current folder at start-up, and fileName() holds
    // the resulting absolute path. The old folder is restored before any check, so a failing check
    // cannot leave the process in the temporary folder.
    void commandLineRelativePathIsOpenedFromTheCurrentFolder()
    {
        formtest::writeBitmap(path("rel.bmp"), formtest::smallPicture());
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        TMainForm form({QStringLiteral("rel.bmp")});
        QDir::setCurrent(before);
        QVERIFY(form.pictureShown());
        QCOMPARE(form.fileName(), path("rel.bmp"));
    }

    // The caption already names the missing file and one error names it too. The help file set to
    // a bare name staying bare shows that the start-up steps after the open did not run; compare
    // the next test, where they do.
    void missingCommandLineFileReportsAndStillOpensTheWindow()
    {
        auto* app = platform::Application::instance();
        app->setHelpFile(QStringLiteral("TonsaXP.qch"));
        TMainForm form({path("missing.bmp")});
        QCOMPARE(shownErrors().size(), 1);
        QVERIFY(shownErrors().front().contains(QStringLiteral("missing.bmp")));
        QVERIFY(!form.pictureShown());
        QCOMPARE(form.windowTitle(), kTitle + " -[missing.bmp]");
        // The start-up steps after the open are skipped: the help file keeps its bare name.
        QCOMPARE(app->helpFile(), QStringLiteral("TonsaXP.qch"));
    }

    // The form keeps only the help file's name and places it in the program's folder.
    void helpFileIsPlacedBesideTheProgram()
    {
        auto* app = platform::Application::instance();
        app->setHelpFile(QStringLiteral("some/where/TonsaXP.qch"));
        TMainForm form({});
        QCOMPARE(app->helpFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/TonsaXP.qch"));
    }

    // Corpus files in three pixel formats, a name in a double-byte script, and an empty file. The
    // empty file is expected to open without an error and to show the device-dependent label.
    void openShowsPictureNameAndFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("24-bit") << formtest::corpusFile("bmpsuite/g/rgb24.bmp") << kTitle + " -[rgb24.bmp]"
                                << label(graphics::PixelFormat::Bit24);
        QTest::newRow("8-bit") << formtest::corpusFile("bmpsuite/g/pal8.bmp") << kTitle + " -[pal8.bmp]"
                               << label(graphics::PixelFormat::Bit8);
        QTest::newRow("16-bit 565") << formtest::corpusFile("bmpsuite/g/rgb16-565.bmp") << kTitle + " -[rgb16-565.bmp]"
                                    << label(graphics::PixelFormat::Bit16);
        QTest::newRow("double-byte name") << formtest::writeBitmap(path("表.bmp"), formtest::smallPicture())
                                          << kTitle + " -[表.bmp]" << label(graphics::PixelFormat::Bit24);
        QTest::newRow("empty file") << formtest::writeText(path("empty.bmp"), {}) << kTitle + " -[empty.bmp]"
                                    << QStringLiteral("デバイス依存フォーマット");
    }

    // Each opened file must set the window caption and the application title alike, use the info
    // colours for the label, size the image to the bitmap, enable all eight commands, and make
    // both file dialogs start at the file.
    void openShowsPictureNameAndFormat()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        TMainForm form({});
        formtest::openThroughDialog(form, file);
        QVERIFY2(shownErrors().isEmpty(), qPrintable(shownErrors().join('\n')));
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(platform::Application::instance()->title(), caption);
        QCOMPARE(formtest::formatLabel(form)->text(), label);
        QCOMPARE(formtest::labelBackground(form), platform::resolveColor(graphics::clInfoBk));
        QCOMPARE(formtest::labelText(form), platform::resolveColor(graphics::clInfoText));
        QVERIFY(form.pictureShown());
        QCOMPARE(formtest::image(form)->size(),
                 QSize(formtest::image(form)->bitmap().width(), formtest::image(form)->bitmap().height()));
        QCOMPARE(pictureCommandsEnabled(form), all(true));
        // Both dialogs now start at the opened file.
        QCOMPARE(form.saveDialogFileName(), file);
        QCOMPARE(form.openDialogFileName(), file);
    }

    // Content decides support, not the name: a text file called .bmp opens without an error box,
    // gets the unsupported label with button-face colours, and disables every picture command.
    void textFileNamedBmpGivesUnsupportedState()
    {
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/rgb24.bmp"));
        const QString text = formtest::writeText(path("notes.bmp"), "this is not a bitmap\n");
        formtest::openThroughDialog(form, text);
        QVERIFY(shownErrors().isEmpty());
        QCOMPARE(form.windowTitle(), kTitle + " -[notes.bmp]");
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("未サポートフォーマット"));
        QCOMPARE(formtest::labelBackground(form), platform::resolveColor(graphics::clBtnFace));
        QCOMPARE(formtest::labelText(form), platform::resolveColor(graphics::clBtnText));
        QVERIFY(!form.pictureShown());
        QCOMPARE(pictureCommandsEnabled(form), all(false));

        // The next good open leaves the state.
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/pal8.bmp"));
        QVERIFY(form.pictureShown());
        QCOMPARE(formtest::formatLabel(form)->text(), label(graphics::PixelFormat::Bit8));
    }

    // Opening a file whose name does not end in .bmp by calling openFile directly also gives the
    // unsupported state, with no error box.
    void otherExtensionTypedInTheDialogIsUnsupported()
    {
        TMainForm form({});
        const QString png = formtest::writeText(path("picture.png"), "\x89PNG");
        form.openFile(png);
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("未サポートフォーマット"));
        QVERIFY(shownErrors().isEmpty());
    }

    // The error text starts with the caption already renamed, then ": ", and contains the full
    // path. The save dialog already points at the missing file, while the earlier bitmap and its
    // 24-bit label stay.
    void missingFileShowsErrorBoxWhileCaptionAlreadyNamesIt()
    {
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/rgb24.bmp"));
        const graphics::Bitmap before = formtest::image(form)->bitmap();
        const QString missing = path("gone.bmp");
        formtest::openThroughDialog(form, missing);
        QCOMPARE(shownErrors().size(), 1);
        QVERIFY(shownErrors().front().startsWith(QStringLiteral("Tonsa for XP -[gone.bmp]: ")));
        QVERIFY(shownErrors().front().contains(missing));
        QCOMPARE(form.windowTitle(), kTitle + " -[gone.bmp]");
        QCOMPARE(form.saveDialogFileName(), missing);
        // The previous picture stays shown.
        QVERIFY(form.pictureShown());
        QVERIFY(formtest::image(form)->bitmap() == before);
        QCOMPARE(formtest::formatLabel(form)->text(), label(graphics::PixelFormat::Bit24));
    }

    // A bitmap cut short (its pixels end before its header says) is a failed
    // read, not an unsupported picture: the error box says so and the picture
    // shown before stays, whichever way the file came.
    void bitmapCutShortIsAnErrorKeepingThePicture_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("open dialog") << "dialog";
        QTest::newRow("dropped") << "drop";
        QTest::newRow("command line") << "command line";
    }

    // The cut file is the first half of a 24-bit corpus bitmap. For the dialog and drop routes, an
    // 8-bit picture is opened first, so the kept picture's label can be told apart from the cut
    // file's.
    void bitmapCutShortIsAnErrorKeepingThePicture()
    {
        QFETCH(QString, way);
        QFile whole(formtest::corpusFile("bmpsuite/g/rgb24.bmp"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString cut = formtest::writeText(path("cut.bmp"), bytes.left(bytes.size() / 2));

        // On the command-line route the cut file is the very first open, so nothing is shown
        // afterwards and the placeholder label stays.
        TMainForm form(way == QLatin1String("command line") ? QStringList{cut} : QStringList{});
        if (way != QLatin1String("command line")) {
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/pal8.bmp"));
            QVERIFY(shownErrors().isEmpty());
            if (way == QLatin1String("dialog"))
                formtest::openThroughDialog(form, cut);
            else
                dropFiles(form, {cut});
        }
        QCOMPARE(shownErrors().size(), 1);
        QVERIFY2(shownErrors().front().endsWith(QStringLiteral("ストリーム読み込みエラー.")), qPrintable(shownErrors().front()));
        QCOMPARE(form.windowTitle(), kTitle + " -[cut.bmp]");
        if (way == QLatin1String("command line")) {
            QVERIFY(!form.pictureShown());
            QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("ColorFormat"));
        } else {
            QVERIFY(form.pictureShown());
            QCOMPARE(formtest::formatLabel(form)->text(), label(graphics::PixelFormat::Bit8));
        }
    }

    // Answering the dialog with no file cancels it, and caption and label keep their start-up
    // values.
    void cancelledOpenChangesNothing()
    {
        TMainForm form({});
        formtest::answerFileDialogs({});
        formtest::action(form, "OpenPicture1")->trigger();
        platform::setFileDialogHook({});
        QCOMPARE(form.windowTitle(), kTitle);
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("ColorFormat"));
    }

    // A pasted clipboard image has no file: the caption goes back to the bare title, every file
    // name is emptied, and the label shows the device-dependent format. The pasted 3 x 2 image
    // keeps its pixels, as the check at (2,1) shows.
    void pasteOfDeviceDependentBitmap()
    {
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/pal8.bmp"));
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        QGuiApplication::clipboard()->setImage(image);
        // Paste availability is set on the idle pass, so the command is read only after it.
        formtest::idle();
        QVERIFY(formtest::action(form, "EditPaste1")->isEnabled());
        formtest::action(form, "EditPaste1")->trigger();
        QVERIFY(shownErrors().isEmpty());
        QCOMPARE(form.windowTitle(), kTitle);
        QCOMPARE(platform::Application::instance()->title(), kTitle);
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("デバイス依存フォーマット"));
        QCOMPARE(form.fileName(), QString());
        QCOMPARE(form.saveDialogFileName(), QString());
        QCOMPARE(form.openDialogFileName(), QString());
        QCOMPARE(formtest::image(form)->size(), QSize(3, 2));
        QCOMPARE(formtest::image(form)->pixel(2, 1), graphics::rgb(10, 20, 30));
        QVERIFY(form.pictureShown());
    }

    // Text on the clipboard leaves paste disabled. Even when the command is forced on and
    // triggered, it opens nothing and the placeholder label stays. An image makes paste available
    // after the next idle pass.
    void pasteIsOfferedOnlyWhileTheClipboardHoldsAnImage()
    {
        TMainForm form({});
        QGuiApplication::clipboard()->setText(QStringLiteral("text"));
        formtest::idle();
        QVERIFY(!formtest::action(form, "EditPaste1")->isEnabled());
        // Running it anyway does nothing.
        QAction* paste = formtest::action(form, "EditPaste1");
        paste->setEnabled(true);
        paste->trigger();
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("ColorFormat"));
        QImage image(1, 1, QImage::Format_RGB32);
        QGuiApplication::clipboard()->setImage(image);
        formtest::idle();
        QVERIFY(formtest::action(form, "EditPaste1")->isEnabled());
    }

    void copyPutsTheShownPictureOnTheClipboard()
    {
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/rgb24.bmp"));
        formtest::action(form, "EditCopy1")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        // The clipboard image, brought to RGB32, must equal the shown bitmap converted the same
        // way.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), platform::toQImage(formtest::image(form)->bitmap()));
    }

    // openFile is followed by no idle pass, so Copy still reads disabled. Ctrl+C must copy anyway,
    // which requires availability to be checked again when the shortcut fires. The window is made
    // active so the key reaches its shortcuts.
    void shortcutFindsItsCommandAvailableBeforeTheNextIdlePass()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        form.openFile(formtest::corpusFile("bmpsuite/g/rgb24.bmp")); // no idle pass after this
        QVERIFY(!formtest::action(form, "EditCopy1")->isEnabled());
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    }

    // ".bmp" is added only when no extension is typed. Another extension is kept as typed, but the
    // file is still written as a bitmap.
    void saveAlwaysWritesABitmapAndRenamesTheWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension gets .bmp") << QStringLiteral("x") << QStringLiteral("x.bmp");
        QTest::newRow("bmp kept") << QStringLiteral("y.bmp") << QStringLiteral("y.bmp");
        QTest::newRow("other extension still a bitmap") << QStringLiteral("z.png") << QStringLiteral("z.png");
    }

    void saveAlwaysWritesABitmapAndRenamesTheWindow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/pal8.bmp"));
        platform::setFileDialogHook([&](QFileDialog& dialog) {
            dialog.setDirectory(dir_.path());
            dialog.selectFile(typed);
            return true;
        });
        formtest::action(form, "SavePicture1")->trigger();
        platform::setFileDialogHook({});
        QVERIFY2(shownErrors().isEmpty(), qPrintable(shownErrors().join('\n')));
        QCOMPARE(form.windowTitle(), kTitle + " -[" + written + "]");
        // The written file is read back and must match the shown bitmap, including the 8-bit
        // format of the opened picture.
        const graphics::Bitmap saved = graphics::loadBmpFile(path(written).toStdString());
        QVERIFY(saved == formtest::image(form)->bitmap());
        QCOMPARE(saved.pixelFormat(), graphics::PixelFormat::Bit8);
    }

    void saveIntoMissingFolderReportsAndKeepsTheNewName()
    {
        TMainForm form({});
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/rgb24.bmp"));
        // The save fails because its folder does not exist. runGuarded turns that into one
        // reported error, and the caption still takes the new name.
        platform::runGuarded([&] { form.saveFile(path("no/such/folder/out.bmp")); });
        QCOMPARE(shownErrors().size(), 1);
        QCOMPARE(form.windowTitle(), kTitle + " -[out.bmp]");
    }

    // A single dropped file opens only if it is a bitmap. A file of another kind is ignored
    // without an error, and neither the caption nor the open dialog's file name changes.
    void dropOfOneFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("bitmap opens") << formtest::writeBitmap(path("drop.bmp"), formtest::smallPicture())
                                      << kTitle + " -[drop.bmp]";
        QTest::newRow("other kind ignored") << formtest::writeText(path("drop.txt"), "x") << kTitle;
    }

    void dropOfOneFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dropFiles(form, {file});
        QVERIFY2(shownErrors().isEmpty(), qPrintable(shownErrors().join('\n')));
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.openDialogFileName(), caption == kTitle ? QString() : file);
    }

    // A file manager offers its files for copying and moving and proposes a
    // move when Shift is held (or by its own choice), which it carries out by
    // deleting the files once the drop is accepted as one. The window takes
    // copies, and refuses what may only be moved.
    void dropsAreCopies_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("taken");
        const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("copy or move") << copyOrMove << int(Qt::NoModifier) << true;
        QTest::newRow("copy or move, move proposed") << copyOrMove << int(Qt::ShiftModifier) << true;
        QTest::newRow("any, move proposed") << (copyOrMove | Qt::LinkAction) << int(Qt::ShiftModifier) << true;
        QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::ShiftModifier) << false;
    }

    // Any offer that includes copy is accepted as a copy, even when Shift proposes a move. An
    // offer of move alone is refused at the enter and the test stops there.
    void dropsAreCopies()
    {
        QFETCH(int, offered);
        QFETCH(int, keys);
        QFETCH(bool, taken);
        const QString file = formtest::writeBitmap(path("kept.bmp"), formtest::smallPicture());
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const auto actions = Qt::DropActions(offered);
        const auto modifiers = Qt::KeyboardModifiers(keys);
        QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&form, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        if (!taken)
            return;
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        // As Qt passes a move on: with the answer to the enter.
        QDragMoveEvent move(QPoint(20, 20), actions, &data, Qt::LeftButton, modifiers);
        move.setDropAction(enter.dropAction());
        move.setAccepted(true);
        QCoreApplication::sendEvent(&form, &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(20, 20), actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&form, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(form.windowTitle(), kTitle + " -[kept.bmp]");
    }

    void dropOfSeveralFilesRunsTheBatchWithTheBitmapsOnly_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("asked");
        const QString big = formtest::writeBitmap(path("three.BMP"), formtest::smallPicture());
        const QString t1 = formtest::writeText(path("one.txt"), "1");
        const QString t2 = formtest::writeText(path("two.png"), "2");
        QTest::newRow("one of three") << QStringList{t1, big, t2} << QStringList{big};
        QTest::newRow("none") << QStringList{t1, t2} << QStringList{};
    }

    void dropOfSeveralFilesRunsTheBatchWithTheBitmapsOnly()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, asked);
        TMainForm form({});
        QStringList questions;
        int logs = 0;
        // The question hook records each text and answers No. The log hook counts how often a
        // result form is shown.
        form.setBatchDialogs({[&](QWidget*, const QString& text, int) {
                                  questions.append(text);
                                  return batch::BatchAnswer::No;
                              },
                              [&](tonsaxp::TResultForm&) { ++logs; }});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dropFiles(form, dropped);
        QVERIFY2(shownErrors().isEmpty(), qPrintable(shownErrors().join('\n')));
        QCOMPARE(questions.size(), asked.size());
        for (int i = 0; i < asked.size(); ++i)
            QVERIFY(questions[i].contains(QFileInfo(asked[i]).fileName()));
        QCOMPARE(logs, 1);
        // The batch works on its own bitmaps: the window's document is untouched.
        QCOMPARE(form.windowTitle(), kTitle);
        QVERIFY(!form.pictureShown());
    }

    void severalPicturesChosenInTheDialogRunTheBatch()
    {
        TMainForm form({});
        const QString a = formtest::writeBitmap(path("many-a.bmp"), formtest::smallPicture());
        const QString b = formtest::writeBitmap(path("many-b.bmp"), formtest::smallPicture());
        QStringList questions;
        form.setBatchDialogs({[&](QWidget*, const QString& text, int) {
                                  questions.append(text);
                                  return batch::BatchAnswer::No;
                              },
                              [](tonsaxp::TResultForm&) {}});
        platform::setFileDialogHook([&](QFileDialog& dialog) {
            dialog.setDirectory(dir_.path());
            // Both names quoted in one string select two files at once in the dialog.
            dialog.selectFile(QStringLiteral("\"many-a.bmp\" \"many-b.bmp\""));
            return true;
        });
        formtest::action(form, "SelectPictures")->trigger();
        platform::setFileDialogHook({});
        QVERIFY2(shownErrors().isEmpty(), qPrintable(shownErrors().join('\n')));
        QCOMPARE(questions.size(), 2);
        // The batch asks about the files in the order they were selected.
        QVERIFY(questions[0].contains(QStringLiteral("many-a.bmp")));
        QVERIFY(questions[1].contains(QStringLiteral("many-b.bmp")));
        QCOMPARE(form.windowTitle(), kTitle);
    }

    // A 1500 x 1200 picture must make both scroll bars scroll. The paint box must reach at least 5
    // pixels past each side of the picture, so the shadow can still be scrolled into view.
    void largePictureScrollsWithItsShadow()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        formtest::openThroughDialog(
            form, formtest::writeBitmap(path("large.bmp"), graphics::Bitmap(1500, 1200, graphics::PixelFormat::Bit24)));
        QVERIFY(support::formPart<QScrollArea>(form, "ScrollBox1")->horizontalScrollBar()->maximum() > 0);
        QVERIFY(support::formPart<QScrollArea>(form, "ScrollBox1")->verticalScrollBar()->maximum() > 0);
        // Scrolled to the end, the shadow is still in reach.
        QVERIFY(support::formPart<tonsaxp::PaintBox>(form, "PaintBox1")->width() >= 5 + 1500 + 5);
        QVERIFY(support::formPart<tonsaxp::PaintBox>(form, "PaintBox1")->height() >= 5 + 1200 + 5);
    }

    void exitClosesTheWindow()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        formtest::action(form, "FileExitItem")->trigger();
        // The Exit command closes the window, so it is no longer visible.
        QVERIFY(!form.isVisible());
    }
};

TONSA_FORM_TEST_MAIN(MainFormDocumentTest)
#include "MainFormDocumentTest.moc"
