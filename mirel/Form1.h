// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// TForm1, Mirel's one window: it opens, pastes, copies, undoes and saves its
// picture, holds the two colour slots, and starts and cancels the colour-swap
// worker. Everything here runs on the GUI thread, including the worker's four
// steps, which the window runs when the worker signals them.

#include "platform/dialogs/ColorSelectDialog.h"
#include "engine/graphics/Color.h"
#include "platform/picture/Picture.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QMenu;
class QScrollArea;

namespace platform {
class ClipboardPictureWatch;
}

namespace platform {
class ColorPanel;
}

namespace mirel {

using platform::ColorPanel;

class ActionButton;
class ImageControl;
class TColorChangeThread;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // arguments: the command line after the program's name; the first one, a
    // picture file, is opened as the window is created ("Open with").
    explicit TForm1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Components.
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* ExitAp = nullptr;
    QAction* ColorSelect1 = nullptr;
    QAction* ColorSelect2 = nullptr;
    QAction* ColorChange = nullptr;
    QAction* Copy = nullptr;
    QAction* Undo = nullptr;
    QAction* Paste = nullptr;
    QAction* ChangeCancel = nullptr;
    QFrame* Panel1 = nullptr;
    ActionButton* Button1 = nullptr;
    ActionButton* Button2 = nullptr;
    ActionButton* Button3 = nullptr;
    ColorPanel* Color1 = nullptr;
    ColorPanel* Color2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    ImageControl* Image1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Operations.
    void UpdateTitle(const QString& name);
    // The window's working state only: the flag and the busy cursor. Stopping
    // the worker is a step of its own (cancel, closing), so a run's last step
    // cannot stop the run started after it.
    void SetWorking(bool value);
    bool HasPicture() const;
    void WriteImage();
    // Locks (true) or unlocks (false) the window for a run, in this order:
    // SetWorking, the cancel command, the ten other commands, the two panels.
    void setControlsLocked(bool locked);

    // Handlers.
    void FormCreate();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveUpdate();
    void FileSaveAsExecute();
    void FileSaveAsUpdate();
    void ColorSelect1Execute();
    void ColorSelect2Execute();
    void ColorChangeExecute();
    void ColorChangeUpdate();
    void CopyExecute();
    void CopyUpdate();
    void UndoExecute();
    void UndoUpdate();
    void PasteExecute();
    void PasteUpdate();
    void ChangeCancelExecute();
    void ChangeCancelUpdate();

    // Runs every update handler, as the application does when it becomes idle.
    void updateActions();

    // State, read by tests.
    bool working() const { return Working; }
    const QString& docName() const { return DocName; }
    const QString& openFileName() const { return openFileName_; }
    const QString& saveFileName() const { return saveFileName_; }
    TColorChangeThread* worker() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createPanel();
    void createScrollBox();
    // Runs an action's update handler, then its command if it is still enabled.
    void bind(QAction* action, void (TForm1::*execute)(), void (TForm1::*updater)() = nullptr);
    // Opening's steps after the dialog: read the file, show it as a bitmap,
    // name it in the title and both dialogs.
    void openPicture(const QString& path);
    // The shown picture becomes a bitmap of the opened, pasted or reloaded
    // picture; the image control holds the window's only copy of it.
    void showAsBitmap(const platform::Picture& picture);
    void selectColor(ColorPanel* panel);
    // The worker's GUI-thread steps, each run while the worker waits.
    void connectWorker(TColorChangeThread& worker);
    void copyShownPicture(graphics::Bitmap& into) const;
    void publishResult(graphics::Bitmap& result);
    // Asks the worker started last to stop; it stops at the end of its row.
    void stopWorker();
    // Stops a running worker and lets it finish its steps before the window goes.
    void abandonRun();

    QStringList arguments_;
    bool Working = false;
    QPointer<TColorChangeThread> Worker;
    QString DocName;
    QString openFileName_; // OpenPictureDialog1's file name
    QString saveFileName_; // SavePictureDialog1's file name
    platform::ColorSelectDialog ColorDialog1;
    platform::ClipboardPictureWatch* clipboardWatch_ = nullptr;
    bool busyCursor_ = false;
};

} // namespace mirel
