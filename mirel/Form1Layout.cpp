// SPDX-License-Identifier: GPL-2.0-or-later
// TForm1's components: actions, menus, the command row and the scroll box, as
// the window's design places them (pixels at 96 dots per inch).

#include "mirel/ActionButton.h"
#include "platform/widgets/ColorPanel.h"
#include "mirel/Form1.h"
#include "mirel/ImageControl.h"
#include "platform/qt/SystemColors.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirel {

namespace {

// The action is parented to owner, so the window deletes it. With the default empty key sequence
// it gets no shortcut.
QAction* newAction(QWidget* owner, const QString& caption, const QKeySequence& shortcut = {})
{
    auto* action = new QAction(caption, owner);
    action->setShortcut(shortcut);
    owner->addAction(action); // shortcuts work wherever the focus is in the window
    return action;
}

} // namespace

void TForm1::createActions()
{
    FileOpen = newAction(this, tr("開く(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave = newAction(this, tr("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAs = newAction(this, tr("名前を付けて保存(&A)"));
    ExitAp = newAction(this, tr("終了(&X)"));
    ColorSelect1 = newAction(this, tr("色選択1(&1)"));
    ColorSelect2 = newAction(this, tr("色選択2(&2)"));
    ColorChange = newAction(this, tr("色替え実行(&R)"));
    Copy = newAction(this, tr("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Copy->setToolTip(tr("コピー"));
    Undo = newAction(this, tr("作業前に戻す(&U)"));
    Paste = newAction(this, tr("張り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V));
    ChangeCancel = newAction(this, tr("作業中止(&C)"), QKeySequence(Qt::Key_Escape));

    // Open, the two colour selections and Exit have no update handler; only setControlsLocked
    // changes whether they are enabled.
    bind(FileOpen, &TForm1::FileOpenExecute);
    bind(FileSave, &TForm1::FileSaveExecute, &TForm1::FileSaveUpdate);
    bind(FileSaveAs, &TForm1::FileSaveAsExecute, &TForm1::FileSaveAsUpdate);
    bind(ColorSelect1, &TForm1::ColorSelect1Execute);
    bind(ColorSelect2, &TForm1::ColorSelect2Execute);
    bind(ColorChange, &TForm1::ColorChangeExecute, &TForm1::ColorChangeUpdate);
    bind(Copy, &TForm1::CopyExecute, &TForm1::CopyUpdate);
    bind(Undo, &TForm1::UndoExecute, &TForm1::UndoUpdate);
    bind(Paste, &TForm1::PasteExecute, &TForm1::PasteUpdate);
    bind(ChangeCancel, &TForm1::ChangeCancelExecute, &TForm1::ChangeCancelUpdate);
    // Leaving the program by its File menu, as users expect; the window's own
    // closing stops a run in progress first.
    connect(ExitAp, &QAction::triggered, this, &QWidget::close);
}

void TForm1::createMenus()
{
    // Menus, the popup and the buttons share these same QAction objects, so disabling an action
    // disables it everywhere it appears.
    QMenu* f1 = menuBar()->addMenu(tr("ファイル(&F)"));
    f1->addActions({FileOpen, FileSave, FileSaveAs, ExitAp});
    QMenu* edit1 = menuBar()->addMenu(tr("編集(&E)"));
    edit1->addActions({Copy, Paste, Undo, ColorSelect1, ColorSelect2, ColorChange});
    menuBar()->addAction(ChangeCancel); // a command directly on the menu bar
    menuBar()->setAccessibleName(tr("メニューバー"));

    // The popup reuses Copy, Paste and Undo, so its items follow those actions' enabled state and
    // shortcuts.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addActions({Copy, Paste, Undo});
    PopupMenu1->setAccessibleName(tr("編集"));
}

void TForm1::createPanel()
{
    // A fixed height of 41 leaves 8 pixels above and below the 25-pixel controls (8 + 25 + 8).
    Panel1 = new QFrame;
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(41);

    // Controls run left to right with a 7-pixel gap: Button1 covers 8 to 65, Color1 72 to 105,
    // Color2 112 to 145, Button3 152 to 241 and Button2 248 to 371.
    Button1 = new ActionButton(FileOpen, Panel1);
    Button1->setGeometry(8, 8, 57, 25);
    // The two slots start black and white; ColorChangeExecute hands the worker whatever colours
    // they hold at that moment.
    Color1 = new ColorPanel(graphics::clBlack, Panel1);
    Color1->setGeometry(72, 8, 33, 25);
    Color2 = new ColorPanel(graphics::clWhite, Panel1);
    Color2->setGeometry(112, 8, 33, 25);
    Button3 = new ActionButton(ColorChange, Panel1);
    Button3->setGeometry(152, 8, 89, 25);
    Button2 = new ActionButton(FileSaveAs, Panel1);
    Button2->setGeometry(248, 8, 123, 25);
    // Names a screen reader gives the controls (the buttons say their command).
    Panel1->setAccessibleName(tr("コマンド"));
    Color1->setAccessibleName(tr("色1"));
    Color2->setAccessibleName(tr("色2"));
    // A click goes straight to the handler, not through the ColorSelect actions. That is why
    // setControlsLocked disables the panels themselves as well as the actions.
    connect(Color1, &ColorPanel::clicked, this, &TForm1::ColorSelect1Execute);
    connect(Color2, &ColorPanel::clicked, this, &TForm1::ColorSelect2Execute);
}

void TForm1::createScrollBox()
{
    ScrollBox1 = new QScrollArea;
    // Not resizable: the image control keeps the fixed size setArea gives it instead of stretching
    // to the viewport, and scroll bars appear when it is larger than the viewport.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area around a smaller image control shows the application-workspace colour.
    QPalette p = ScrollBox1->palette();
    p.setColor(QPalette::Window, platform::toQColor(graphics::clAppWorkSpace));
    ScrollBox1->setPalette(p);
    ScrollBox1->setBackgroundRole(QPalette::Window);

    ScrollBox1->setAccessibleName(tr("画像の表示"));
    Image1 = new ImageControl;
    Image1->setAccessibleName(tr("画像"));
    Image1->setArea(161, 121);
    ScrollBox1->setWidget(Image1);

    // Each widget maps the point from its own coordinates, which is why the lambda captures the
    // widget that asked; the popup then opens at the pointer over either widget.
    for (QWidget* w : {static_cast<QWidget*>(ScrollBox1), static_cast<QWidget*>(Image1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu1->popup(w->mapToGlobal(at)); });
    }
}

} // namespace mirel
