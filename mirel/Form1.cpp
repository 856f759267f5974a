// SPDX-License-Identifier: GPL-2.0-or-later
#include "mirel/Form1.h"

#include "mirel/ActionButton.h"
#include "mirel/ColorChangeThread.h"
#include "platform/widgets/ColorPanel.h"
#include "mirel/ImageControl.h"
#include "mirel/NewBitmap.h"
#include "mirel/PictureDialogs.h"
#include "mirel/SaveName.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ClipboardMetafile.h"
#include "engine/graphics/BmpCodec.h"
#include "platform/qt/Application.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirel {

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent), arguments_(arguments)
{
    setWindowTitle(QStringLiteral("Mirel"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);

    // The layout and tab order below use widgets these calls create, so the calls come first.
    createActions();
    createMenus();
    createPanel();
    createScrollBox();
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);
    setCentralWidget(client);
    setTabOrder(ScrollBox1, Button3);
    setTabOrder(Button3, Color1);
    setTabOrder(Color1, Color2);
    setTabOrder(Color2, Button1);
    setTabOrder(Button1, Button2);
    resize(621, 393);

    // The watch must exist before the first updateActions call, since PasteUpdate asks it whether
    // the clipboard offers a picture.
    clipboardWatch_ = new platform::ClipboardPictureWatch(this);
    // Update handlers run whenever the application becomes idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::updateActions);

    // FormCreate may open a command-line file, and updateActions runs after it so the commands
    // match that picture from the start.
    FormCreate();
    updateActions();
}

TForm1::~TForm1()
{
    // A running pass is abandoned first, and a busy cursor left pushed by SetWorking is popped so
    // the application cursor is not left overridden.
    abandonRun();
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

void TForm1::bind(QAction* action, void (TForm1::*execute)(), void (TForm1::*updater)())
{
    // The updater runs before the command, so an action whose state changed since the last idle
    // update is refused. For example, Copy triggered with no picture does nothing.
    connect(action, &QAction::triggered, this, [this, action, execute, updater] {
        if (updater)
            (this->*updater)();
        if (action->isEnabled())
            (this->*execute)();
    });
}

TColorChangeThread* TForm1::worker() const
{
    return Worker;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    abandonRun();
    QMainWindow::closeEvent(event);
}

void TForm1::FormCreate()
{
    UpdateTitle(QString());
    // A file given on the command line opens as if chosen in the open dialog;
    // a failure is shown in the error box and the window still opens.
    if (!arguments_.isEmpty())
        platform::runGuarded([this] { openPicture(QFileInfo(arguments_.front()).absoluteFilePath()); });
}

void TForm1::UpdateTitle(const QString& name)
{
    DocName = name;
    // A name of "a.bmp" gives the title "Mirel -[a.bmp]", and an empty name gives "Mirel -[]".
    const QString title = QStringLiteral("Mirel -[%1]").arg(name);
    if (auto* app = platform::Application::instance())
        app->setTitle(title);
    setWindowTitle(title);
}

void TForm1::SetWorking(bool value)
{
    Working = value;
    if (value) {
        // The busyCursor_ flag pushes the override once per busy period, so repeated
        // SetWorking(true) calls do not stack overrides that a single restore would leave behind.
        if (!busyCursor_)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
        return;
    }
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
    busyCursor_ = false;
}

bool TForm1::HasPicture() const
{
    return Image1->picture().hasGraphic();
}

void TForm1::WriteImage()
{
    // The file is always written as BMP, and nothing is written when no picture is shown.
    if (HasPicture())
        graphics::saveBmpFile(Image1->picture().bitmap(), saveFileName_.toStdString());
}

void TForm1::showAsBitmap(const platform::Picture& picture)
{
    // A bitmap is shown as it is. Any other kind is drawn onto a white bitmap of its size, so the
    // image control always holds a bitmap.
    if (picture.kind() == platform::Picture::Kind::Bitmap) {
        Image1->setPicture(picture.bitmap());
        return;
    }
    graphics::Bitmap converted = newWhiteBitmap(picture.width(), picture.height());
    picture.drawOn(converted);
    Image1->setPicture(std::move(converted));
}

void TForm1::FileOpenExecute()
{
    const std::optional<QString> path = runOpenPictureDialog(this, openFileName_);
    if (!path)
        return;
    openPicture(*path);
}

void TForm1::openPicture(const QString& path)
{
    platform::Picture loaded;
    loaded.loadFromFile(path.toStdString());
    // The title and both file names change only after the picture has loaded and been shown, so a
    // load that throws leaves them as they were.
    showAsBitmap(loaded);
    UpdateTitle(fileNamePart(path));
    Image1->setArea(loaded.width(), loaded.height());
    openFileName_ = path;
    saveFileName_ = path;
}

void TForm1::PasteExecute()
{
    platform::Picture pasted;
    pasted.loadFromClipboard();
    const bool bitmap = pasted.kind() == platform::Picture::Kind::Bitmap;
    showAsBitmap(pasted);
    // A pasted picture gets a placeholder name by its kind, and the save name goes back to the
    // last opened file.
    UpdateTitle(bitmap ? QStringLiteral("Untitle.bmp") : QStringLiteral("Untitle.emf"));
    Image1->setArea(pasted.width(), pasted.height());
    saveFileName_ = openFileName_;
}

void TForm1::CopyExecute()
{
    if (HasPicture())
        platform::setClipboardBitmap(Image1->picture().bitmap());
}

void TForm1::UndoExecute()
{
    // With no document name there is nothing to reload.
    if (DocName.isEmpty())
        return;
    // Reloads the file last chosen in the open dialog, converted as opening
    // converts it, so the shown picture stays a bitmap.
    platform::Picture reloaded;
    reloaded.loadFromFile(openFileName_.toStdString());
    showAsBitmap(reloaded);
}

void TForm1::FileSaveAsExecute()
{
    const std::optional<QString> chosen = runSavePictureDialog(this, saveFileName_);
    if (!chosen)
        return;
    // The chosen name is given a .bmp extension before the title shows it, matching the BMP that
    // WriteImage writes.
    saveFileName_ = withBmpExtension(*chosen);
    UpdateTitle(fileNamePart(saveFileName_));
    WriteImage();
}

void TForm1::FileSaveExecute()
{
    // Save always goes through the Save As dialog.
    FileSaveAsExecute();
}

void TForm1::selectColor(ColorPanel* panel)
{
    ColorDialog1.setColor(panel->color());
    // The panel changes only when the dialog is accepted.
    if (ColorDialog1.execute(this))
        panel->setColor(ColorDialog1.color());
}

void TForm1::ColorSelect1Execute()
{
    selectColor(Color1);
}

void TForm1::ColorSelect2Execute()
{
    selectColor(Color2);
}

void TForm1::FileSaveUpdate()
{
    // Save needs a document name, while the other commands below need a picture or the clipboard,
    // and all of them are off while a pass is working.
    FileSave->setEnabled(!DocName.isEmpty() && !Working);
}

void TForm1::FileSaveAsUpdate()
{
    FileSaveAs->setEnabled(HasPicture() && !Working);
}

void TForm1::ColorChangeUpdate()
{
    ColorChange->setEnabled(HasPicture() && !Working);
}

void TForm1::CopyUpdate()
{
    Copy->setEnabled(HasPicture() && !Working);
}

void TForm1::UndoUpdate()
{
    Undo->setEnabled(HasPicture() && !Working);
}

void TForm1::PasteUpdate()
{
    Paste->setEnabled(clipboardWatch_->offersPicture() && !Working);
}

void TForm1::ChangeCancelUpdate()
{
    // Cancel is the one command enabled only while a pass is working.
    ChangeCancel->setEnabled(Working);
}

void TForm1::updateActions()
{
    // These run each time the event loop is about to block, so the enabled states follow the
    // picture, the clipboard and Working.
    FileSaveUpdate();
    FileSaveAsUpdate();
    ColorChangeUpdate();
    CopyUpdate();
    UndoUpdate();
    PasteUpdate();
    ChangeCancelUpdate();
}

} // namespace mirel
