// SPDX-License-Identifier: GPL-2.0-or-later
// The picture dialogs and the colour dialog, answered through the hooks instead
// of being shown: their settings, the names they give back and what cancel keeps.

#include "platform/dialogs/ColorSelectDialog.h"
#include "platform/dialogs/DialogHooks.h"
#include "platform/dialogs/PictureFileDialog.h"
#include "platform/dialogs/PicturePreview.h"
#include "engine/graphics/BmpCodec.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using platform::PictureFileDialog;

// Each private slot is a QtTest test function whose dialogs are answered by a hook instead of
// being shown; the `_data` slot of the same name supplies its rows, and QtTest runs `cleanup`
// after every test function.
class DialogsTest : public QObject {
    Q_OBJECT

  private:
    // One temporary folder for the whole test object, so the bitmaps written by different tests
    // share it; QTemporaryDir removes it on destruction by default.
    QTemporaryDir dir_;

    // Writes a 3×2 24-bit bitmap under dir_ and returns its full path, giving tests a readable
    // picture to start from or preview.
    QString bitmapFile(const QString& name)
    {
        const QString path = dir_.filePath(name);
        graphics::saveBmpFile(graphics::Bitmap(3, 2, graphics::PixelFormat::Bit24), path.toStdString());
        return path;
    }

  private slots:
    // Clearing both hooks after every test means a hook capturing one test's locals by reference
    // never answers a later test's dialog.
    void cleanup()
    {
        platform::setFileDialogHook({});
        platform::setColorDialogHook({});
    }

    // One row per dialog kind with the accept mode, file mode and overwrite confirmation it must
    // get; the enums travel as int and are compared as int. Open uses AnyFile rather than
    // ExistingFile, which lets the "open missing z" row accept a name not on disk.
    void settings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("acceptMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("confirmsOverwrite");
        QTest::newRow("open") << int(PictureFileDialog::Kind::Open) << int(QFileDialog::AcceptOpen)
                              << int(QFileDialog::AnyFile) << false;
        QTest::newRow("several") << int(PictureFileDialog::Kind::OpenMany) << int(QFileDialog::AcceptOpen)
                                 << int(QFileDialog::ExistingFiles) << false;
        QTest::newRow("save") << int(PictureFileDialog::Kind::Save) << int(QFileDialog::AcceptSave)
                              << int(QFileDialog::AnyFile) << true;
    }

    void settings()
    {
        QFETCH(int, kind);
        QFETCH(int, acceptMode);
        QFETCH(int, fileMode);
        QFETCH(bool, confirmsOverwrite);
        PictureFileDialog picture(PictureFileDialog::Kind(kind), QStringLiteral("題名"));
        // The prepared dialog, copied out of the hook to be checked here.
        struct Seen {
            QString title;
            QStringList filters;
            QString suffix;
            int acceptMode = -1;
            int fileMode = -1;
            bool confirmsOverwrite = false;
            bool readOnly = true;
            bool preview = false;
        } seen;
        // The hook reads the prepared dialog and returns false, standing for cancel, so execute
        // must return false as checked below.
        platform::setFileDialogHook([&](QFileDialog& d) {
            seen = {d.windowTitle(),
                    d.nameFilters(),
                    d.defaultSuffix(),
                    int(d.acceptMode()),
                    int(d.fileMode()),
                    d.acceptMode() == QFileDialog::AcceptSave && !d.testOption(QFileDialog::DontConfirmOverwrite),
                    d.testOption(QFileDialog::ReadOnly),
                    d.findChild<platform::PicturePreview*>() != nullptr};
            return false;
        });
        QVERIFY(!picture.execute(nullptr));
        QCOMPARE(seen.title, QStringLiteral("題名"));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("ビットマップ (*.bmp)")});
        QCOMPARE(seen.suffix, QStringLiteral("bmp"));
        QCOMPARE(seen.acceptMode, acceptMode);
        QCOMPARE(seen.fileMode, fileMode);
        QCOMPARE(seen.confirmsOverwrite, confirmsOverwrite);
        // `seen.readOnly` starts true, so this passes only if the hook ran and the ReadOnly option
        // was clear.
        QVERIFY(!seen.readOnly);
        // The open, the several-files and the save dialog are picture dialogs:
        // each has a preview.
        QVERIFY(seen.preview);
    }

    // Rows: a bare name gains ".bmp", "y.bmp" stays as it is rather than becoming "y.bmp.bmp", a
    // non-ASCII name is extended the same way, and an open dialog also extends a name with no file
    // behind it.
    void typedNameWithoutExtensionGetsBmp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("save x") << int(PictureFileDialog::Kind::Save) << "x"
                                << "x.bmp";
        QTest::newRow("save y.bmp") << int(PictureFileDialog::Kind::Save) << "y.bmp"
                                    << "y.bmp";
        QTest::newRow("save 表") << int(PictureFileDialog::Kind::Save) << "表"
                                 << "表.bmp";
        QTest::newRow("open missing z") << int(PictureFileDialog::Kind::Open) << "z"
                                        << "z.bmp";
    }

    void typedNameWithoutExtensionGetsBmp()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        PictureFileDialog picture(PictureFileDialog::Kind(kind), QStringLiteral("t"));
        // Sets the directory before selecting, so the typed relative name resolves inside dir_;
        // returning true stands for OK.
        platform::setFileDialogHook([&](QFileDialog& d) {
            d.setDirectory(dir_.path());
            d.selectFile(typed);
            return true;
        });
        QVERIFY(picture.execute(nullptr));
        // With one file chosen, fileName and the one-element files list must agree.
        QCOMPARE(picture.fileName(), dir_.filePath(chosen));
        QCOMPARE(picture.files(), QStringList{dir_.filePath(chosen)});
    }

    // A name set before execute decides the folder the dialog opens in.
    void startsInTheFolderOfItsFileName()
    {
        const QString file = bitmapFile(QStringLiteral("start.bmp"));
        PictureFileDialog picture(PictureFileDialog::Kind::Save, QStringLiteral("t"));
        picture.setFileName(file);
        QString folder;
        platform::setFileDialogHook([&](QFileDialog& d) {
            folder = d.directory().absolutePath();
            return false;
        });
        picture.execute(nullptr);
        // Both sides go through absolutePath so the comparison is not thrown off by differing
        // spellings of the same folder.
        QCOMPARE(folder, QDir(dir_.path()).absolutePath());
        // Cancel keeps the name it had.
        QCOMPARE(picture.fileName(), file);
    }

    // The quoted, space-separated text is how a QFileDialog selection names several files; files()
    // must give them back in that order, a then b.
    void severalFilesComeBackInOrder()
    {
        const QString a = bitmapFile(QStringLiteral("a.bmp"));
        const QString b = bitmapFile(QStringLiteral("b.bmp"));
        PictureFileDialog picture(PictureFileDialog::Kind::OpenMany, QStringLiteral("t"));
        platform::setFileDialogHook([&](QFileDialog& d) {
            d.setDirectory(dir_.path());
            d.selectFile(QStringLiteral("\"a.bmp\" \"b.bmp\""));
            return true;
        });
        QVERIFY(picture.execute(nullptr));
        QCOMPARE(picture.files(), (QStringList{a, b}));
    }

    void previewShowsTheFileItStartsAt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << int(PictureFileDialog::Kind::Open);
        QTest::newRow("save") << int(PictureFileDialog::Kind::Save);
    }

    // For both open and save, the preview already shows the file named by setFileName when the
    // dialog appears, before any user selection.
    void previewShowsTheFileItStartsAt()
    {
        QFETCH(int, kind);
        PictureFileDialog picture(PictureFileDialog::Kind(kind), QStringLiteral("t"));
        picture.setFileName(bitmapFile(QStringLiteral("first.bmp")));
        bool shows = false;
        platform::setFileDialogHook([&](QFileDialog& d) {
            const auto* preview = d.findChild<platform::PicturePreview*>();
            shows = preview != nullptr && preview->showsPicture();
            return false;
        });
        picture.execute(nullptr);
        QVERIFY(shows);
    }

    // The preview alone: a real bitmap shows, while a file named .bmp holding text and a missing
    // file do not. Each failing call also clears the picture the previous call showed.
    void previewShowsReadableBitmapsOnly()
    {
        platform::PicturePreview preview;
        preview.showFile(bitmapFile(QStringLiteral("p.bmp")));
        QVERIFY(preview.showsPicture());
        const QString text = dir_.filePath(QStringLiteral("t.bmp"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        preview.showFile(text);
        QVERIFY(!preview.showsPicture());
        preview.showFile(dir_.filePath(QStringLiteral("missing.bmp")));
        QVERIFY(!preview.showsPicture());
    }

    void colourDialogStartsAtItsColourAndGivesTheChosenOne_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    // The hook records the colour the dialog starts at, picks another one and a new custom colour,
    // and answers OK or Cancel from the row.
    void colourDialogStartsAtItsColourAndGivesTheChosenOne()
    {
        QFETCH(bool, confirm);
        platform::ColorSelectDialog dialog;
        dialog.setColor(graphics::rgb(1, 2, 3));
        // Custom colours are static to QColorDialog and shared across the process, so slot 0 is
        // saved here and put back at the end to keep rows independent.
        const QColor customBefore = QColorDialog::customColor(0);
        QColor start;
        platform::setColorDialogHook([&](QColorDialog& d) {
            start = d.currentColor();
            d.setCurrentColor(QColor(200, 100, 50));
            QColorDialog::setCustomColor(0, QColor(9, 9, 9));
            return confirm;
        });
        QCOMPARE(dialog.execute(nullptr), confirm);
        // graphics::rgb(1, 2, 3) must reach the dialog as QColor(1, 2, 3), checking the channel
        // order of the conversion.
        QCOMPARE(start, QColor(1, 2, 3));
        // On Cancel the dialog keeps the colour it was given, not the one picked in the hook.
        QCOMPARE(dialog.color(), confirm ? graphics::rgb(200, 100, 50) : graphics::rgb(1, 2, 3));
        // Custom colours stay only when confirmed.
        QCOMPARE(QColorDialog::customColor(0), confirm ? QColor(9, 9, 9) : customBefore);
        QColorDialog::setCustomColor(0, customBefore);
    }
};

// Supplies main, which creates the application object that the widgets need and runs every test
// slot.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
