// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window of TonsaXP: the shown picture, its file, the processing mode,
// the two colour slots with picking from the picture, and the commands on them.
// It orchestrates only: reading and writing files, the colour operations, the
// clipboard and the dialogs live in their own places. GUI thread only.
//
// Components, actions and handlers are private and keep the names the form
// gives them; each component's object name is that name too, which is how
// tests and accessibility tools find it.

#include "platform/dialogs/ColorSelectDialog.h"
#include "platform/dialogs/PictureFileDialog.h"
#include "engine/graphics/Color.h"
#include "tonsaxp/BatchRun.h"

#include <QCoreApplication>
#include <QIcon>
#include <QList>
#include <QMainWindow>

#include <span>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QVBoxLayout;

namespace platform {
class ClipboardBitmapWatch;
class ColorPanel;
}

namespace tonsaxp {

using platform::ColorPanel;

struct ActionDescription;
class CustomDrawToolBar;
class HintToolButton;
class PaintBox;
class PictureView;

class TMainForm : public QMainWindow, public BatchHost {
    Q_OBJECT
  public:
    // arguments: the command line after the program's name.
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- document state ---
    QString fileName() const { return FFileName; }
    bool pictureShown() const; // Image1 is visible (set, whatever its parents)
    colour::Operation processMode() const { return mode_; }
    // The file names the Open and Save dialogs propose next.
    QString openDialogFileName() const { return OpenPicture1Dialog.fileName(); }
    QString saveDialogFileName() const { return SavePicture1Dialog.fileName(); }

    // --- pick mode state ---
    bool picking() const { return FPicking; }
    bool pickHeld() const { return FPickHeld; }
    int pickSlot() const { return FPickSlot; }
    graphics::TColor savedColor() const { return FSavedColor; }

    // --- BatchHost ---
    QWidget* batchOwner() override { return this; }
    colour::Operation currentOperation() const override { return processMode(); }
    void ProcessBitmap(graphics::Bitmap& bitmap, colour::Operation operation) override;

    // --- operations ---
    // Opens path as the Open command does once its dialog has accepted it; the
    // command line and a dropped file open the same way.
    void openFile(const QString& path);
    // Writes the shown picture to path as the Save command does once its
    // dialog has accepted it.
    void saveFile(const QString& path);
    // How a run over many files asks and shows its log (tests answer here).
    void setBatchDialogs(BatchDialogs dialogs) { batchDialogs_ = std::move(dialogs); }
    // Brings every command's availability up to date, as the window does
    // whenever the application becomes idle.
    void updateActions() { ActionList1Update(); }
    void SetFileName(const QString& name);
    void ShowPictureInfo();
    void NoSupportGraphic();
    void SelectMode(colour::Operation mode);
    void WMDropFiles(const QStringList& files);
    void BeginColorPick();
    void EndColorPick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The command table names the actions, handlers and dialogs below.
    friend std::span<const ActionDescription> actionDescriptions();

    // The form: components, actions, menus and tool bar, built once.
    void createComponents();
    // createComponents' steps, in order: the form's own settings, the client
    // area's column, each component from top to bottom, then the names a
    // screen reader gives them.
    void setUpForm();
    QVBoxLayout* createClientColumn();
    void createToolBar1(QVBoxLayout& column);
    void createPanel1(QVBoxLayout& column);
    void createScrollBox1(QVBoxLayout& column);
    void createStatusBar();
    void nameComponents();
    void createActions();
    void createMenus();
    void createToolButtons(); // the tool bar's buttons, once the actions exist
    void connectHandler(QAction& action, const ActionDescription& description);
    void bindHandlers();

    // --- handlers ---
    void FormCreate();
    void OpenPicture1Accept();
    void SavePicture1Accept();
    void SelectPicturesAccept();
    void FileExit1Execute();
    void EditCopy1Execute();
    void EditPaste1Update();
    void EditPaste1Execute();
    void ColorChangeExecute();
    void ColorInvExecute();
    void ColorGrayExecute();
    void ColorInvGrayExecute();
    void ColorProcRunExecute();
    void modeChangeExecute();
    void modeInvExecute();
    void modeGrayExecute();
    void modeInvGrayExecute();
    void ToolBar1Resize();
    void ToolBar1CustomDraw(QPainter& canvas, const QRect& rect, bool& defaultDraw);
    void PaintBox1Paint(QPainter& canvas);
    void ActionList1Update();
    void HelpAbout1Execute();
    void HelpOpenExecute();
    bool ApplicationEvents1Help(quint16 command, qintptr helpData, bool& callHelp);
    void ColorSelect1Execute();
    void ColorSelectAction1Execute();
    void ColorSelectAction2Execute();
    void ColorPick1Execute();
    void ColorPick2Execute();
    void ColorPickUpdate();
    void Image1MouseDown(int button, int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(int button, int x, int y);
    void FormMouseUp(int button);

    void processShownPicture(colour::Operation operation);
    void setFormatLabelName(); // the format label's accessible name follows its text
    void selectSlotColor(ColorPanel* panel);
    void togglePick(int slot);
    ColorPanel* pickedPanel() const;
    QAction* modeAction(colour::Operation mode) const;

    // --- the form's components, as the form names them (also their object names) ---
    CustomDrawToolBar* ToolBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    ColorPanel* ColorPanel1 = nullptr;
    ColorPanel* ColorPanel2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    PaintBox* PaintBox1 = nullptr;
    PictureView* Image1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu* ModeMenu = nullptr;
    QList<QIcon> ImageList1;

    HintToolButton* ToolButton1 = nullptr;
    HintToolButton* ToolButton9 = nullptr;
    HintToolButton* ToolButton4 = nullptr;
    HintToolButton* ToolButton5 = nullptr;
    HintToolButton* ToolButton7 = nullptr;
    HintToolButton* ToolButton2 = nullptr;
    HintToolButton* ToolButton10 = nullptr;

    // Actions.
    QAction* ColorProcRun = nullptr;
    QAction* ColorPick1 = nullptr;
    QAction* ColorPick2 = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* HelpAbout1 = nullptr;
    QAction* OpenPicture1 = nullptr;
    QAction* SavePicture1 = nullptr;
    QAction* ColorSelect1 = nullptr;
    QAction* modeChange = nullptr;
    QAction* modeInv = nullptr;
    QAction* modeGray = nullptr;
    QAction* modeInvGray = nullptr;
    QAction* ColorSelectAction1 = nullptr;
    QAction* ColorSelectAction2 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* ColorChange = nullptr;
    QAction* SelectPictures = nullptr;
    QAction* HelpOpen = nullptr;
    QAction* ColorInv = nullptr;
    QAction* ColorGray = nullptr;
    QAction* ColorInvGray = nullptr;
    QList<QAction*> ActionList1; // every action above, in the form's order

    // The Exit entry carries its own shortcut Alt+F4 and runs FileExit1.
    QAction* FileExitItem = nullptr;

    // The dialogs the dialog actions own.
    platform::PictureFileDialog OpenPicture1Dialog{platform::PictureFileDialog::Kind::Open,
                                                   QCoreApplication::translate("tonsaxp::TMainForm", "画像を開く")};
    platform::PictureFileDialog SavePicture1Dialog{platform::PictureFileDialog::Kind::Save,
                                                   QCoreApplication::translate("tonsaxp::TMainForm", "画像の保存")};
    platform::PictureFileDialog SelectPicturesDialog{
        platform::PictureFileDialog::Kind::OpenMany,
        QCoreApplication::translate("tonsaxp::TMainForm", "色交換する画像の選択(複数)")};
    platform::ColorSelectDialog ColorSelect1Dialog;

    BatchDialogs batchDialogs_ = defaultBatchDialogs();

    QStringList arguments_;
    QString FFileName;
    // The operation the run command applies; the mode commands choose it.
    colour::Operation mode_ = colour::Operation::Exchange;
    bool FPicking = false;
    bool FPickHeld = false;
    int FPickSlot = 0;
    graphics::TColor FSavedColor = 0;

    platform::ClipboardBitmapWatch* clipboardWatch_ = nullptr;
};

} // namespace tonsaxp
