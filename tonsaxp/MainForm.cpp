// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's document: start-up, the shown picture and its file, open,
// save, paste, copy, drops, processing, modes, availability and the backdrop.

#include "tonsaxp/MainForm.h"

#include "platform/appearance/Contrast.h"
#include "platform/appearance/Gradient.h"
#include "platform/clipboard/Clipboard.h"
#include "engine/graphics/Errors.h"
#include "platform/qt/Application.h"
#include "platform/qt/SystemColors.h"
#include "tonsaxp/AboutBox.h"
#include "tonsaxp/ActionTable.h"
#include "platform/widgets/ColorPanel.h"
#include "tonsaxp/CustomDrawToolBar.h"
#include "tonsaxp/HelpHandlers.h"
#include "tonsaxp/ImageList.h"
#include "tonsaxp/Hint.h"
#include "tonsaxp/HintToolButton.h"
#include "tonsaxp/PaintBox.h"
#include "tonsaxp/PictureFile.h"
#include "tonsaxp/PictureView.h"
#include "engine/batch/PathParts.h"
#include "engine/colour/PixelFormatLabel.h"
#include "engine/colour/ProcessBitmap.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>

namespace tonsaxp {

namespace {

constexpr int kShadowOffset = 5; // the picture's shadow, right and below

const QString kTitle = QStringLiteral("Tonsa for XP");

// Only the background and text roles change; the rest of the label's palette is kept.
void setLabelColors(QLabel* label, graphics::TColor background, graphics::TColor text)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, platform::toQColor(background));
    palette.setColor(QPalette::WindowText, platform::toQColor(text));
    label->setPalette(palette);
}

} // namespace

bool TMainForm::pictureShown() const
{
    // Whether a picture is shown rests on Image1's visibility alone: ShowPictureInfo shows it and
    // NoSupportGraphic hides it, so after an unsupported file the picture commands have nothing to
    // work on.
    return !Image1->isHidden();
}

void TMainForm::FormCreate()
{
    setWindowIcon(QApplication::windowIcon());
    FPicking = false;
    setAcceptDrops(true);
    // Only the first argument is looked at, and only when it has a BMP extension; it is made
    // absolute and opened through openFile, like a file chosen in the open dialog.
    if (!arguments_.isEmpty() && batch::hasBmpExtension(arguments_.front().toStdString())) {
        openFile(QFileInfo(arguments_.front()).absoluteFilePath());
    }
    // Qt double-buffers every widget already, so the tool bar and the scroll
    // box need no switch to paint without flicker.
    locateHelpFile();
}

void TMainForm::SetFileName(const QString& name)
{
    // Both dialogs start from the current name, so the next open or save suggests it; an empty
    // name, as after a paste, gives the bare title.
    FFileName = name;
    SavePicture1Dialog.setFileName(name);
    OpenPicture1Dialog.setFileName(name);
    const QString caption = name.isEmpty() ? kTitle
                                           : kTitle + QStringLiteral(" -[") +
                                                 QString::fromStdString(batch::fileNamePart(name.toStdString())) + u']';
    setWindowTitle(caption);
    // The application's title is kept the same as the window's caption.
    if (auto* app = platform::Application::instance())
        app->setTitle(caption);
}

void TMainForm::ShowPictureInfo()
{
    // The label takes the tool-tip colours while a picture is shown and the button colours when
    // the format is unsupported.
    setLabelColors(StaticText1, graphics::clInfoBk, graphics::clInfoText);
    StaticText1->setText(QString::fromStdString(colour::PixelFormatLabel(graphics::ordinal(Image1->bitmap().pixelFormat()))));
    setFormatLabelName();
    // The width grows to fit the new text but never drops below the label's minimum width.
    StaticText1->setFixedWidth(std::max(StaticText1->minimumWidth(), StaticText1->sizeHint().width()));
    Image1->show();
    // The scroll range takes in the picture and its shadow.
    PaintBox1->setMinimumSize(Image1->geometry().bottomRight().x() + 1 + kShadowOffset,
                              Image1->geometry().bottomRight().y() + 1 + kShadowOffset);
    // repaint paints at once rather than queueing, so the backdrop and the new shadow are drawn
    // before the call returns.
    PaintBox1->repaint();
}

void TMainForm::NoSupportGraphic()
{
    // A minimum size of zero lets the scroll box shrink back, as nothing is left to scroll to.
    Image1->hide();
    PaintBox1->setMinimumSize(0, 0);
    StaticText1->setText(tr("未サポートフォーマット"));
    setFormatLabelName();
    StaticText1->setFixedWidth(std::max(StaticText1->minimumWidth(), StaticText1->sizeHint().width()));
    setLabelColors(StaticText1, graphics::clBtnFace, graphics::clBtnText);
}

void TMainForm::setFormatLabelName()
{
    // The label's text alone ("ColorFormat" at start) would not say what it is.
    StaticText1->setAccessibleName(tr("画像の形式 %1").arg(StaticText1->text()));
}

QAction* TMainForm::modeAction(colour::Operation mode) const
{
    switch (mode) {
    case colour::Operation::Exchange:
        return modeChange;
    case colour::Operation::Invert:
        return modeInv;
    case colour::Operation::Gray:
        return modeGray;
    case colour::Operation::InvertGray:
        return modeInvGray;
    }
    // Each of the four operations has its own case; this return covers only a value outside the
    // enumeration.
    return modeChange;
}

void TMainForm::SelectMode(colour::Operation mode)
{
    // The run command takes the mode command's glyph, caption and hint.
    mode_ = mode;
    const QAction* chosen = modeAction(mode);
    ColorProcRun->setIcon(ImageList1.at(glyphOf(mode)));
    ColorProcRun->setText(chosen->text());
    // ToolButton7 can still be null, so its accessible name is set only when it exists.
    if (ToolButton7 != nullptr)
        ToolButton7->setAccessibleName(chosen->text());
    // Copying the whole hint keeps the run command's tool tip and status text in step with the
    // chosen mode.
    setActionHint(*ColorProcRun, actionHint(*chosen));
}

void TMainForm::ProcessBitmap(graphics::Bitmap& bitmap, colour::Operation operation)
{
    // The two panel colours are read at the moment of processing, passed through resolveColor, and
    // built with the operation into a rule that processBitmap applies to the bitmap in place.
    const graphics::TColor color1 = platform::resolveColor(ColorPanel1->color());
    const graphics::TColor color2 = platform::resolveColor(ColorPanel2->color());
    colour::processBitmap(bitmap, colour::windowRule(operation, color1, color2));
}

void TMainForm::openFile(const QString& path)
{
    // Opening by path goes through the same accept handler as the dialog, so a dropped or
    // command-line file is treated like one picked by hand.
    OpenPicture1Dialog.setFileName(path);
    OpenPicture1Accept();
}

void TMainForm::saveFile(const QString& path)
{
    SavePicture1Dialog.setFileName(path);
    SavePicture1Accept();
}

void TMainForm::OpenPicture1Accept()
{
    // The name is set before loading, so even an unsupported file becomes the window's file name
    // and caption.
    SetFileName(OpenPicture1Dialog.fileName());
    graphics::Bitmap picture;
    try {
        picture = loadPicture(FFileName);
    } catch (const graphics::EInvalidGraphic&) {
        NoSupportGraphic();
        return;
    }
    Image1->setBitmap(std::move(picture));
    ShowPictureInfo();
}

void TMainForm::SavePicture1Accept()
{
    // Saving makes the target the window's file name and caption before the shown bitmap is
    // written.
    SetFileName(SavePicture1Dialog.fileName());
    savePicture(Image1->bitmap(), FFileName);
}

void TMainForm::SelectPicturesAccept()
{
    // All chosen files go to RunBatch together with the shared batch dialogs.
    RunBatch(*this, SelectPicturesDialog.files(), batchDialogs_);
}

void TMainForm::FileExit1Execute()
{
    close();
}

void TMainForm::EditCopy1Execute()
{
    platform::setClipboardBitmap(Image1->bitmap());
}

void TMainForm::EditPaste1Update()
{
    // Availability comes from the clipboard watcher rather than from asking the clipboard at each
    // update.
    EditPaste1->setEnabled(clipboardWatch_->offersBitmap());
}

void TMainForm::EditPaste1Execute()
{
    // Checked again when run, since the clipboard may have changed after the last update.
    if (!platform::clipboardHasBitmap())
        return;
    Image1->setBitmap(platform::clipboardBitmap());
    // A pasted picture has no file, so the name is cleared and the caption returns to the bare
    // title.
    SetFileName(QString());
    ShowPictureInfo();
}

void TMainForm::processShownPicture(colour::Operation operation)
{
    // The operation runs on Image1's bitmap through changePixels, with the panel colours as they
    // are now.
    Image1->changePixels([&](graphics::Bitmap& bitmap) { ProcessBitmap(bitmap, operation); });
}

void TMainForm::ColorChangeExecute()
{
    processShownPicture(colour::Operation::Exchange);
}

void TMainForm::ColorInvExecute()
{
    processShownPicture(colour::Operation::Invert);
}

void TMainForm::ColorGrayExecute()
{
    processShownPicture(colour::Operation::Gray);
}

void TMainForm::ColorInvGrayExecute()
{
    processShownPicture(colour::Operation::InvertGray);
}

void TMainForm::ColorSelect1Execute()
{
    ColorSelect1Dialog.execute(this);
}

void TMainForm::ColorProcRunExecute()
{
    // Without a shown picture the run command does nothing, whatever mode is chosen.
    if (pictureShown())
        processShownPicture(processMode());
}

void TMainForm::modeChangeExecute()
{
    SelectMode(colour::Operation::Exchange);
}

void TMainForm::modeInvExecute()
{
    SelectMode(colour::Operation::Invert);
}

void TMainForm::modeGrayExecute()
{
    SelectMode(colour::Operation::Gray);
}

void TMainForm::modeInvGrayExecute()
{
    SelectMode(colour::Operation::InvertGray);
}

void TMainForm::WMDropFiles(const QStringList& files)
{
    // With several files only those with a BMP extension go to the batch run, and an empty list is
    // still passed when none has one; the window is raised and activated first.
    if (files.size() > 1) {
        QStringList bitmaps;
        for (const QString& name : files)
            if (batch::hasBmpExtension(name.toStdString()))
                bitmaps.append(name);
        raise();
        activateWindow();
        RunBatch(*this, bitmaps, batchDialogs_);
    } else if (files.size() == 1 && batch::hasBmpExtension(files.front().toStdString())) {
        openFile(files.front());
    }
}

void TMainForm::ToolBar1Resize()
{
    // The gradient spans the whole bar, so a new size repaints all of it.
    ToolBar1->update();
}

void TMainForm::ToolBar1CustomDraw(QPainter& canvas, const QRect& rect, bool& defaultDraw)
{
    // The gradient covers only the client rectangle inside the border; defaultDraw stays true so
    // the buttons paint over it.
    platform::PaintGradientFrame(canvas, rect, graphics::clBtnFace);
    defaultDraw = true;
}

void TMainForm::PaintBox1Paint(QPainter& canvas)
{
    // The gradient fills the whole paint box, whose minimum size takes in the picture and its
    // shadow.
    const QRect rect(0, 0, PaintBox1->width(), PaintBox1->height());
    platform::PaintGradientFrame(canvas, rect, graphics::clAppWorkSpace);
    if (pictureShown()) {
        const QRect picture = Image1->geometry();
        // Black, unless a dark scheme's backdrop would swallow it: then the
        // scheme's text colour, made to stand out on its own surfaces.
        const auto [top, bottom] = platform::gradientTones(graphics::clAppWorkSpace);
        const QColor shadow =
            platform::visibleShapeColour(platform::toQColor(graphics::clBlack),
                                         {platform::toQColor(top), platform::toQColor(bottom)},
                                         QApplication::palette().color(QPalette::WindowText));
        // The shadow is the picture's rectangle moved kShadowOffset pixels right and down, e.g. a
        // picture at (10, 10, 100 x 80) gives a shadow at (15, 15, 100 x 80).
        canvas.fillRect(picture.translated(kShadowOffset, kShadowOffset), shadow);
    }
}

void TMainForm::ActionList1Update()
{
    // The commands off at start are those that work on the shown picture.
    const bool shown = pictureShown();
    // Every command off at start follows whether a picture is shown; paste and pick have their own
    // rules and are updated afterwards.
    for (const ActionDescription& d : actionDescriptions())
        if (!d.enabledAtStart)
            (this->*d.member)->setEnabled(shown);
    EditPaste1Update();
    ColorPickUpdate();
}

void TMainForm::HelpAbout1Execute()
{
    showAboutBox(this);
}

void TMainForm::HelpOpenExecute()
{
    helpOpen(FPicking);
}

bool TMainForm::ApplicationEvents1Help(quint16 command, qintptr helpData, bool& callHelp)
{
    return applicationHelp(command, helpData, callHelp);
}

void TMainForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The window's own background, behind the tool bar and the scroll box, is the workspace
    // colour.
    painter.fillRect(rect(), platform::toQColor(graphics::clAppWorkSpace));
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    // Left, right and middle give 0, 1 and 2; any other button skips FormMouseUp but still reaches
    // the base handler.
    const int number = button == Qt::LeftButton     ? 0
                       : button == Qt::RightButton  ? 1
                       : button == Qt::MiddleButton ? 2
                                                    : -1;
    if (number >= 0)
        platform::runGuarded([&] { FormMouseUp(number); });
    QMainWindow::mouseReleaseEvent(event);
}

namespace {

// Dropped files are taken as copies: a drag source that is told "moved"
// deletes its files. A drag that offers no copy is refused.
bool takeAsCopy(QDropEvent& event)
{
    // The same test runs on enter, move and drop, so a drag without URLs or without a copy action
    // is refused at every step.
    if (!event.mimeData()->hasUrls() || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    // Forcing the copy action tells the source the files were copied even when it proposed a move.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    takeAsCopy(*event);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    takeAsCopy(*event);
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!takeAsCopy(*event))
        return;
    // The shell's dropped files: the local files of the URL list, in its order.
    QStringList files;
    // URLs that are not local files are skipped; the list may end up empty, and WMDropFiles then
    // does nothing.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    platform::runGuarded([&] { WMDropFiles(files); });
}

} // namespace tonsaxp
