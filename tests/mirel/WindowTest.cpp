// SPDX-License-Identifier: GPL-2.0-or-later
// Mirel's window: start-up, open, paste, copy, undo, Save As and the colour
// slots, with the messages of the standard error box.

#include "mirel/ActionButton.h"
#include "tests/AccessibleName.h"
#include "platform/widgets/ColorPanel.h"
#include "platform/dialogs/PicturePreview.h"
#include "platform/clipboard/ClipboardMetafile.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"
#include "platform/picture/Picture.h"
#include "tests/metafile/MetafileFixtures.h"
#include "tests/mirel/MirelTestSupport.h"

#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QClipboard>
#include <QColorDialog>
#include <QTemporaryDir>
#include <QtTest>

using support::choose;

// A Qt Test object: each private slot is one test, and init and cleanup run around each test. The
// members are shared by all tests, so init resets them.
class WindowTest : public QObject {
    Q_OBJECT

  private:
    // Every file a test writes goes into this temporary directory, which QTemporaryDir removes
    // when the test object is destroyed.
    QTemporaryDir dir_;
    // install captures this member by pointer, so the hook reads whatever path a test sets later.
    // An empty path cancels the dialog.
    support::FileAnswer answer_;
    support::ErrorBox errors_;

    // Joins a file name onto the temporary directory, so tests never touch real user folders.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // a.bmp: 5 x 4, 24-bit, red with a black corner.
    QString writeBmp(const QString& name = QStringLiteral("a.bmp"))
    {
        // 0x0000FF is the red that the Copy test later reads back as qRgb(255, 0, 0).
        graphics::Bitmap b = support::filled(5, 4, 0x0000FF, graphics::PixelFormat::Bit24);
        graphics::setPixel(b, 0, 0, graphics::clBlack);
        graphics::saveBmpFile(b, path(name).toStdString());
        return path(name);
    }
    QString writeEmf(const QString& name = QStringLiteral("b.emf"))
    {
        // Writes the shapes fixture, a 100 by 50 enhanced metafile, so its checks match the render
        // tests.
        graphics::replaceFile(path(name).toStdString(), fixtures::shapesEmf());
        return path(name);
    }
    // Sets the answer before choosing FileOpen, because the dialog hook reads answer_.path when
    // the dialog opens. Going through choose lets any failure reach the error box.
    void open(mirel::TForm1& form, const QString& file)
    {
        answer_.path = file;
        choose(form.FileOpen);
    }
    // Compares six actions in a fixed order. A QCOMPARE failing here returns only from this
    // helper, so the calling test goes on but is still marked failed.
    static void enabledAre(const mirel::TForm1& form, bool save, bool saveAs, bool copy, bool undo, bool change,
                           bool cancel)
    {
        QCOMPARE(form.FileSave->isEnabled(), save);
        QCOMPARE(form.FileSaveAs->isEnabled(), saveAs);
        QCOMPARE(form.Copy->isEnabled(), copy);
        QCOMPARE(form.Undo->isEnabled(), undo);
        QCOMPARE(form.ColorChange->isEnabled(), change);
        QCOMPARE(form.ChangeCancel->isEnabled(), cancel);
    }
    // Returns the bitmap behind the shown picture, the same whether it came from a file, a
    // metafile render or the clipboard.
    static graphics::Bitmap shown(const mirel::TForm1& form) { return form.Image1->picture().bitmap(); }

  private slots:
    // Resets the answer and error lists and reinstalls their hooks. Putting text on the clipboard
    // makes Paste start disabled and keeps one test's clipboard picture out of the next.
    void init()
    {
        answer_ = {};
        answer_.install();
        errors_ = {};
        errors_.install();
        QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    }
    // Clears the file dialog hook, so no later dialog is answered by a lambda that captured a
    // finished test's locals.
    void cleanup() { platform::setFileDialogHook({}); }

    void startsEmpty()
    {
        mirel::TForm1 form;
        // An empty name between the brackets means nothing is open, and the application title must
        // match the window title.
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[]"));
        QCOMPARE(platform::Application::instance()->title(), QStringLiteral("Mirel -[]"));
        enabledAre(form, false, false, false, false, false, false);
        QVERIFY(form.FileOpen->isEnabled());
        QVERIFY(form.ColorSelect1->isEnabled());
        QCOMPARE(form.Color1->color(), graphics::clBlack);
        QCOMPARE(form.Color2->color(), graphics::clWhite);
        QVERIFY(!form.HasPicture());
    }

    void pasteFollowsTheClipboard()
    {
        mirel::TForm1 form;
        QVERIFY(!form.Paste->isEnabled());
        QGuiApplication::clipboard()->setImage(QImage(3, 3, QImage::Format_RGB32));
        // Paste is only updated when the application goes idle, so each clipboard change is
        // followed by idle before the check.
        support::idle();
        QVERIFY(form.Paste->isEnabled());
        platform::setClipboardMetafile(fixtures::shapesWmf(), platform::ClipboardPicture::WindowsMetafile);
        support::idle();
        QVERIFY(form.Paste->isEnabled());
        // Plain text is not a picture, so Paste turns off again.
        QGuiApplication::clipboard()->setText(QStringLiteral("text"));
        support::idle();
        QVERIFY(!form.Paste->isEnabled());
    }

    void opensBitmapKeepingItsFormat()
    {
        mirel::TForm1 form;
        const QString file = writeBmp();
        open(form, file);
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[a.bmp]"));
        QCOMPARE(form.Image1->size(), QSize(5, 4));
        // The opened 24-bit bitmap keeps its format rather than being converted to the device
        // format.
        QCOMPARE(shown(form).pixelFormat(), graphics::PixelFormat::Bit24);
        QCOMPARE(shown(form).pixel(0, 0), graphics::clBlack);
        QCOMPARE(form.saveFileName(), file);
        // updateActions is called directly so the enabled states are current before they are
        // checked. ChangeCancel stays off because no worker is running.
        form.updateActions();
        enabledAre(form, true, true, true, true, true, false);
    }

    void saveAsAcceptedUnchangedOverwritesTheOpenedBitmap()
    {
        mirel::TForm1 form;
        const QString file = writeBmp();
        open(form, file);
        // Overwrites the opened file with a single byte. A readable 24-bit, 5-pixel-wide BMP
        // afterwards shows that Save As writes the shown picture, not a copy of the file.
        graphics::replaceFile(file.toStdString(), std::vector<std::uint8_t>{'x'}); // changed behind the window's back
        answer_.path = file;
        choose(form.FileSaveAs);
        QCOMPARE(answer_.proposed, file);
        QVERIFY(errors_.messages.isEmpty());
        const graphics::Bitmap written = graphics::loadBmpFile(file.toStdString());
        QCOMPARE(written.pixelFormat(), graphics::PixelFormat::Bit24);
        QCOMPARE(written.width(), 5);
    }

    void opensMetafileAsBitmapOfItsSize()
    {
        mirel::TForm1 form;
        open(form, writeEmf());
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[b.emf]"));
        QCOMPARE(form.Image1->size(), QSize(100, 50));
        QCOMPARE(form.Image1->picture().kind(), platform::Picture::Kind::Bitmap);
        // A metafile is shown as a device-format bitmap rendered at its own size, not kept as a
        // metafile picture.
        QCOMPARE(shown(form).pixelFormat(), graphics::PixelFormat::Device);
        QCOMPARE(shown(form).pixel(1, 1), graphics::clWhite);
        QCOMPARE(shown(form).pixel(20, 17), fixtures::kRed);
    }

    void metafileOpensToTheSameBitmapEachTime()
    {
        mirel::TForm1 form;
        const QString emf = writeEmf();
        open(form, emf);
        const graphics::Bitmap first = shown(form);
        open(form, writeBmp());
        // Opening a bitmap in between must not change how the same metafile renders the next time.
        open(form, emf);
        QCOMPARE(shown(form), first);
    }

    void saveAsOfMetafileWritesBmpUnderBmpName()
    {
        mirel::TForm1 form;
        const QString emf = writeEmf();
        open(form, emf);
        // The dialog proposes the metafile's own path, and the test accepts it unchanged.
        answer_.path = emf; // accepted as proposed
        choose(form.FileSaveAs);
        QCOMPARE(answer_.proposed, emf);
        // Accepting the .emf name writes b.bmp instead. The title and save name follow the new
        // file, and the metafile itself stays byte for byte as written.
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[b.bmp]"));
        QCOMPARE(form.saveFileName(), path(QStringLiteral("b.bmp")));
        const graphics::Bitmap written = graphics::loadBmpFile(path(QStringLiteral("b.bmp")).toStdString());
        QCOMPARE(written.width(), 100);
        QCOMPARE(written.pixel(20, 17), fixtures::kRed);
        QCOMPARE(graphics::readWholeFile(emf.toStdString()), fixtures::shapesEmf());
    }

    void saveAsAppendsBmpToANameWithoutExtension()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        answer_.path = path(QStringLiteral("plain"));
        // Save shows the same dialog as Save As. The name "plain" has no extension, so ".bmp" is
        // appended.
        choose(form.FileSave); // Save shows the same dialog
        QVERIFY(QFile::exists(path(QStringLiteral("plain.bmp"))));
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[plain.bmp]"));
    }

    void saveAsIntoAnUnwritableFolderReportsAndKeepsTheNewName()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        const QString target = path(QStringLiteral("missing-folder/out.bmp"));
        answer_.path = target;
        choose(form.FileSaveAs);
        // The folder does not exist, so creating the file fails. The message includes the full
        // target path.
        QCOMPARE(errors_.messages, QStringList{"ファイル " + target + " を作成できません."});
        // The title takes the new name even though the write failed.
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[out.bmp]"));
    }

    void cancelledOpenChangesNothing()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        // An empty answer makes the hook cancel the dialog, so the open file and title stay as
        // they were.
        open(form, QString());
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[a.bmp]"));
    }

    void refusesPngWithItsMessage()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        graphics::replaceFile(path(QStringLiteral("x.png")).toStdString(),
                              std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
        // The file is refused by its extension. The caption is the window title at the moment of
        // the error, and the open file name stays a.bmp.
        open(form, path(QStringLiteral("x.png")));
        QCOMPARE(errors_.messages, QStringList{"拡張子 .png の画像形式は処理できません."});
        QCOMPARE(errors_.captions, QStringList{"Mirel -[a.bmp]"});
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[a.bmp]"));
        QCOMPARE(form.openFileName(), path(QStringLiteral("a.bmp")));
    }

    void corruptMetafileIsReported()
    {
        mirel::TForm1 form;
        // 100 bytes of 7 are not a metafile the reader accepts, so opening reports an error and
        // leaves no picture.
        graphics::replaceFile(path(QStringLiteral("bad.wmf")).toStdString(), std::vector<std::uint8_t>(100, 7));
        open(form, path(QStringLiteral("bad.wmf")));
        QCOMPARE(errors_.messages, QStringList{"メタファイルが不正です."});
        QVERIFY(!form.HasPicture());
    }

    void pastesBitmapAsUntitleBmp()
    {
        mirel::TForm1 form;
        QImage image(10, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(image);
        choose(form.Paste);
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[Untitle.bmp]"));
        QCOMPARE(form.Image1->size(), QSize(10, 8));
        // The save name stays empty because nothing was opened before the paste.
        QCOMPARE(form.saveFileName(), QString());
        // Qt::green fills with (0,255,0), which reads back as TColor 0x00FF00.
        QCOMPARE(shown(form).pixel(3, 3), graphics::TColor(0x00FF00));
    }

    void pastesMetafileAsUntitleEmf()
    {
        mirel::TForm1 form;
        const QString opened = writeBmp();
        open(form, opened);
        platform::setClipboardMetafile(fixtures::shapesWmf(), platform::ClipboardPicture::WindowsMetafile);
        choose(form.Paste);
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[Untitle.emf]"));
        QCOMPARE(form.Image1->size(), QSize(100, 50));
        // Pasting replaces the title with Untitle.emf but keeps the opened file as the save name.
        QCOMPARE(form.saveFileName(), opened);
        QCOMPARE(shown(form).pixel(20, 17), fixtures::kRed);
    }

    void pasteWithoutPictureIsRefused()
    {
        mirel::TForm1 form;
        try {
            // Called directly instead of through choose, so the exception reaches the test instead
            // of the error box. The clipboard still holds the text put there by init.
            form.PasteExecute(); // as if the clipboard changed after the last idle check
            QFAIL("pasted");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("無効なクリップボード フォーマットです"));
        }
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[]"));
    }

    void copyPutsTheShownPictureOnTheClipboard()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        // The clipboard is cleared first, so any image found afterwards must have come from Copy.
        QGuiApplication::clipboard()->clear();
        choose(form.Copy);
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(5, 4));
        QCOMPARE(copied.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(copied.pixel(1, 0), qRgb(255, 0, 0));
    }

    void undoAfterPasteShowsTheOpenedFileInThePastedArea()
    {
        mirel::TForm1 form;
        open(form, writeBmp());
        QImage image(10, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(image);
        choose(form.Paste);
        choose(form.Undo);
        QVERIFY(errors_.messages.isEmpty());
        // Undo reloads the opened 5 by 4 file, but the area keeps the pasted 10 by 8 size and the
        // title stays Untitle.bmp.
        QCOMPARE(form.Image1->size(), QSize(10, 8));
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[Untitle.bmp]"));
        QCOMPARE(shown(form).width(), 5);
        QCOMPARE(shown(form).pixel(0, 0), graphics::clBlack);
        QCOMPARE(shown(form).pixel(1, 0), graphics::TColor(0x0000FF));
    }

    void undoAfterPasteWithNothingOpenedFails()
    {
        mirel::TForm1 form;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(image);
        choose(form.Paste);
        choose(form.Undo);
        // With nothing opened, the open file name is empty, so Undo fails on an empty extension
        // and leaves the pasted green picture shown.
        QCOMPARE(errors_.messages, QStringList{"拡張子 . の画像形式は処理できません."});
        QCOMPARE(shown(form).pixel(0, 0), graphics::TColor(0x00FF00));
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[Untitle.bmp]"));
    }

    void undoReadsTheFileAnew()
    {
        mirel::TForm1 form;
        const QString file = writeBmp();
        open(form, file);
        // The file is replaced by a 2 by 2 white bitmap after opening. White after Undo shows the
        // file was read again, not taken from memory.
        graphics::saveBmpFile(support::filled(2, 2, graphics::clWhite), file.toStdString());
        choose(form.Undo);
        QCOMPARE(shown(form).pixel(0, 0), graphics::clWhite);
        QCOMPARE(form.Image1->size(), QSize(5, 4)); // the area stays
    }

    void colourDialogSetsTheSlotOnlyWhenAccepted()
    {
        mirel::TForm1 form;
        platform::setColorDialogHook([](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor(255, 0, 0));
            // Returning false rejects the dialog, so the red set as the current colour must not
            // reach Color1.
            return false;
        });
        choose(form.ColorSelect1);
        QCOMPARE(form.Color1->color(), graphics::clBlack);

        QColor started;
        platform::setColorDialogHook([&](QColorDialog& dialog) {
            started = dialog.currentColor();
            dialog.setCurrentColor(QColor(255, 0, 0));
            return true;
        });
        // The window must be shown for the mouse click on Color2 to open its dialog.
        form.show();
        QTest::mouseClick(form.Color2, Qt::LeftButton);
        // The dialog starts at the slot's current white, and accepting it stores red as TColor
        // 0x0000FF.
        QCOMPARE(started, QColor(255, 255, 255));
        QCOMPARE(form.Color2->color(), graphics::TColor(0x0000FF));
        platform::setColorDialogHook({});
    }

    void openDialogPreviewsEveryPictureKind()
    {
        mirel::TForm1 form;
        const QString emf = writeEmf();
        const QString bmp = writeBmp();
        graphics::replaceFile(path(QStringLiteral("t.txt")).toStdString(), std::vector<std::uint8_t>{'t'});
        QList<bool> shown;
        platform::setFileDialogHook([&](QFileDialog& dialog) {
            // The preview is found by its object name. Without it the hook cancels, and the list
            // stays empty, so the comparison fails.
            auto* preview = dialog.findChild<platform::PicturePreview*>(QStringLiteral("preview"));
            if (preview == nullptr)
                return false;
            for (const QString& file : {emf, bmp, path(QStringLiteral("t.txt"))}) {
                // Emitting currentChanged makes the preview load each file in turn, as if the user
                // had selected it.
                emit dialog.currentChanged(file);
                shown << preview->showsPicture();
            }
            // Every file is checked inside one dialog, which is then cancelled, so nothing is
            // opened.
            return false;
        });
        choose(form.FileOpen);
        QCOMPARE(shown, (QList<bool>{true, true, false}));
    }

    // Both dialogs start at the file last opened (or saved) and preview it.
    void dialogsPreviewTheFileTheyStartAt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "FileOpen";
        QTest::newRow("save as") << "FileSaveAs";
    }

    void dialogsPreviewTheFileTheyStartAt()
    {
        QFETCH(QString, command);
        mirel::TForm1 form;
        const QString bmp = writeBmp();
        platform::setFileDialogHook([&](QFileDialog& dialog) {
            dialog.selectFile(bmp);
            return true;
        });
        // The first dialog opens the bitmap, so the second starts at that file.
        choose(form.FileOpen);
        bool shows = false;
        platform::setFileDialogHook([&](QFileDialog& dialog) {
            auto* preview = dialog.findChild<platform::PicturePreview*>(QStringLiteral("preview"));
            shows = preview != nullptr && preview->showsPicture();
            return false;
        });
        // Opened with the hook installed at 1018, the second dialog only records whether its
        // preview already shows a picture, then cancels.
        choose(command == QLatin1String("FileOpen") ? form.FileOpen : form.FileSaveAs);
        platform::setFileDialogHook({});
        QVERIFY(shows);
    }

    void exitClosesTheWindow()
    {
        mirel::TForm1 form;
        form.show();
        choose(form.ExitAp);
        QVERIFY(!form.isVisible());
    }

    // "Open with": the first argument is opened as the open dialog would.
    void opensTheFileGivenOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        QTest::newRow("bitmap") << "a.bmp" << "Mirel -[a.bmp]" << "";
        QTest::newRow("metafile") << "b.emf" << "Mirel -[b.emf]" << "";
        // A missing file leaves the title empty, produces exactly one error, and that error names
        // the file.
        QTest::newRow("missing file") << "missing.bmp" << "Mirel -[]" << "missing.bmp";
    }

    void opensTheFileGivenOnTheCommandLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, error);
        const QString path = file == QLatin1String("a.bmp")   ? writeBmp()
                             : file == QLatin1String("b.emf") ? writeEmf()
                                                              : dir_.filePath(file);
        // Only the first argument is opened. The second is passed to show that later arguments are
        // ignored.
        mirel::TForm1 form({path, QStringLiteral("ignored.bmp")});
        QCOMPARE(form.windowTitle(), title);
        QCOMPARE(form.HasPicture(), error.isEmpty());
        QCOMPARE(errors_.messages.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QVERIFY(errors_.messages.front().contains(error));
        else
            QCOMPARE(form.openFileName(), path);
    }

    // A screen reader names every control in Japanese.
    void everyControlHasAJapaneseAccessibleName()
    {
        mirel::TForm1 form;
        form.show();
        const QList<QWidget*> controls = formtest::widgets(form.Panel1, form.Button1,    form.Color1, form.Color2, form.Button3,
                                       form.Button2, form.ScrollBox1, form.Image1, form.menuBar());
        for (QWidget* control : controls) {
            const QString name = formtest::accessibleName(control);
            QVERIFY2(formtest::isJapanese(name), qPrintable(QString::fromLatin1(control->metaObject()->className()) +
                                                            QStringLiteral(": ") + name));
        }
        // The two colour slots must be told apart by their names, not only be in Japanese.
        QVERIFY(formtest::accessibleName(form.Color1) != formtest::accessibleName(form.Color2));
    }

    // Names are spoken without the captions' access keys ("開く(&O)" is "開く"),
    // the pop-up menu has a name, and the colour slots are buttons a screen
    // reader can press and the keyboard reach (Tab, then Space or Enter).
    void screenReadersCanUseEveryControl()
    {
        mirel::TForm1 form;
        form.show();
        // The window is waited on until exposed, so the accessibility and focus checks run on
        // real, visible widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(formtest::accessibleName(form.Button1), QStringLiteral("開く"));
        QStringList names = formtest::spokenNames(&form);
        names += formtest::spokenNames(form.PopupMenu1);
        for (const QString& name : names)
            QVERIFY2(!formtest::hasAccessKeyMarker(name), qPrintable(name));
        QVERIFY(!formtest::accessibleName(form.PopupMenu1).isEmpty());

        // Each of the two panels gets a Space press and a Return press, so four dialogs must open.
        // The hook cancels each one, so no colour changes.
        int dialogs = 0;
        platform::setColorDialogHook([&](QColorDialog&) {
            ++dialogs;
            return false;
        });
        for (platform::ColorPanel* panel : {form.Color1, form.Color2}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
            QCOMPARE(face->role(), QAccessible::Button);
            QVERIFY(face->state().focusable);
            QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            panel->setFocus(Qt::TabFocusReason);
            QTest::keyClick(panel, Qt::Key_Space);
            QTest::keyClick(panel, Qt::Key_Return);
        }
        platform::setColorDialogHook({});
        QCOMPARE(dialogs, 4);
        // Tab order in the command row: run, colour 1, colour 2, open, save as.
        QList<QWidget*> tabbed;
        // Walks the focus chain from Button3 and keeps the first four widgets that take Tab focus
        // and are visible. It stops early if the chain returns to Button3.
        for (QWidget* w = form.Button3->nextInFocusChain(); w != form.Button3 && tabbed.size() < 4;
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form))
                tabbed.append(w);
        QCOMPARE(tabbed, formtest::widgets(form.Color1, form.Color2, form.Button1, form.Button2));
    }

    // The standard dialogs (open, save, colour) speak Japanese.
    void standardDialogsSpeakJapanese()
    {
        // translate returns its input unchanged unless a matching translation is loaded, so a
        // different string shows the Qt dialogs' translations are installed.
        QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));
        QVERIFY(QCoreApplication::translate("QColorDialog", "Select Color") != QLatin1String("Select Color"));
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before any form, since the tests reach it through
    // Application::instance(). Its title gives the "Mirel" prefix that every window title
    // comparison expects.
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Mirel"));
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
