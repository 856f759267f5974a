// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's form: its components with their placement and settings,
// its actions, menus and tool bar, and which handler each event runs.

#include "tonsaxp/MainForm.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/Application.h"
#include "platform/qt/FramePlacement.h"
#include "platform/qt/SystemColors.h"
#include "tonsaxp/ActionTable.h"
#include "platform/widgets/ColorPanel.h"
#include "tonsaxp/CustomDrawToolBar.h"
#include "tonsaxp/HelpHandlers.h"
#include "tonsaxp/Hint.h"
#include "tonsaxp/HintToolButton.h"
#include "tonsaxp/IdleUpdate.h"
#include "tonsaxp/ImageList.h"
#include "tonsaxp/PaintBox.h"
#include "tonsaxp/PictureView.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tonsaxp {

namespace {

// Sizes in pixels, as the form lays the window out.
constexpr QRect kFormGeometry{197, 111, 504, 561};
constexpr QSize kFormMinimum{160, 80};
constexpr int kToolBarHeight = 33;
constexpr int kToolBarIndent = 5;
constexpr int kPanel1Height = 24;
constexpr int kStatusBarHeight = 19;
constexpr QRect kColorPanel1Geometry{48, 0, 33, 17};
constexpr QRect kColorPanel2Geometry{80, 0, 33, 17};
// The format label never gets narrower than this, however short its text.
constexpr int kStaticText1MinWidth = 75;
constexpr QPoint kImage1Position{5, 5};
constexpr QSize kButtonSize{23, 22};
constexpr QSize kDropDownButtonSize{36, 22};
constexpr int kSeparatorWidth = 8;
// Applied in setUpForm as the form font's pixel size, not a point size.
constexpr int kFontPixelHeight = 13;

// Runs a handler so that a failure ends only that command and reaches the
// standard error box; nothing is thrown through Qt's own code.
template <typename... Args> auto guarded(TMainForm* form, void (TMainForm::*handler)(Args...))
{
    // The outer lambda takes Args by value so it matches the signal's parameters; the inner lambda
    // captures them by reference and is handed straight to runGuarded.
    return [form, handler](Args... args) { platform::runGuarded([&] { (form->*handler)(args...); }); };
}

// Sets both the background and text roles of the widget's palette. Without autoFillBackground a
// child widget would not paint its Window colour and the parent would show through.
void setBackground(QWidget* widget, graphics::TColor background, graphics::TColor text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, platform::toQColor(background));
    palette.setColor(QPalette::WindowText, platform::toQColor(text));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A sunken vertical line of fixed width; the caller adds it to the tool bar, where it forms the
// only gap between button groups.
QWidget* toolSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    line->setFixedWidth(kSeparatorWidth);
    return line;
}

} // namespace

// Construction order matters: setUpForm fills ImageList1, which createActions indexes for icons;
// the action members must exist before createMenus and createToolButtons place them; bindHandlers
// needs ModeMenu and the menu bar. FormCreate runs last so it sees the finished form.
TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent), arguments_(arguments)
{
    createComponents();
    createActions();
    createMenus();
    createToolButtons();
    bindHandlers();
    // A failure of the start-up steps (the command-line file) is reported and
    // the window still opens; the steps after it are skipped.
    platform::runGuarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::createComponents()
{
    setUpForm();
    auto* column = createClientColumn();
    createToolBar1(*column);
    createPanel1(*column);
    createScrollBox1(*column);
    createStatusBar();
    nameComponents();
    // Created with the form as parent, so it is destroyed with the form.
    clipboardWatch_ = new platform::ClipboardBitmapWatch(this);
}

void TMainForm::setUpForm()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tonsa for XP"));
    // Left, Top, Width and Height of the form are its outer frame's.
    platform::placeOuterFrame(*this, kFormGeometry);
    setMinimumSize(kFormMinimum);
    QFont formFont(QStringLiteral("システム"));
    formFont.setPixelSize(kFontPixelHeight);
    setFont(formFont);
    // createActions reads icons from this list by each description's glyph index, so it must be
    // filled before any action is made.
    ImageList1 = makeImageList();
}

QVBoxLayout* TMainForm::createClientColumn()
{
    auto* client = new QWidget(this);
    // Presses and releases inside the child controls stay there; only the
    // window's own surface reports releases to the window.
    client->setAttribute(Qt::WA_NoMousePropagation);
    // Zero margins and spacing make the tool bar, colour row and scroll area touch each other edge
    // to edge.
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);
    return column;
}

void TMainForm::createToolBar1(QVBoxLayout& column)
{
    ToolBar1 = new CustomDrawToolBar(column.parentWidget());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setIconSize(QSize(16, 16));
    // Zero spacing makes neighbouring buttons abut; only the separators and the indent widget add
    // space.
    ToolBar1->layout()->setSpacing(0);
    column.addWidget(ToolBar1);
}

void TMainForm::createPanel1(QVBoxLayout& column)
{
    Panel1 = new QWidget(column.parentWidget());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanel1Height);
    setBackground(Panel1, graphics::clBtnFace, graphics::clWindowText);
    column.addWidget(Panel1);
    // Slot 1 starts white and slot 2 black.
    ColorPanel1 = new ColorPanel(graphics::clWhite, Panel1);
    ColorPanel1->setObjectName(QStringLiteral("ColorPanel1"));
    // The colour panels are placed by absolute geometry and are not in the row layout below, which
    // only holds a stretch and the label.
    ColorPanel1->setGeometry(kColorPanel1Geometry);
    ColorPanel2 = new ColorPanel(graphics::clBlack, Panel1);
    ColorPanel2->setObjectName(QStringLiteral("ColorPanel2"));
    ColorPanel2->setGeometry(kColorPanel2Geometry);
    StaticText1 = new QLabel(QStringLiteral("ColorFormat"), Panel1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setMinimumWidth(kStaticText1MinWidth);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed width but expanding height, so the label fills the 24-pixel row vertically and its
    // text stays centred.
    StaticText1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setBackground(StaticText1, graphics::clBtnFace, graphics::clWindowText);
    // The colour panels sit at their own places; the format label at the right end.
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all spare width, pushing the label to the right end.
    row->addStretch(1);
    row->addWidget(StaticText1);
}

void TMainForm::createScrollBox1(QVBoxLayout& column)
{
    ScrollBox1 = new QScrollArea(column.parentWidget());
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // With widgetResizable the paint box grows to at least the viewport's size, so its background
    // covers the whole visible area.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Stretch factor 1 gives the scroll area all the height the fixed-height rows above leave.
    column.addWidget(ScrollBox1, 1);
    // Made without a parent; setWidget reparents it into the scroll area's viewport.
    PaintBox1 = new PaintBox;
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    ScrollBox1->setWidget(PaintBox1);
    // Image1 sits on the paint box at a fixed offset and starts hidden; pictureShown reports this
    // visibility.
    Image1 = new PictureView(PaintBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(kImage1Position);
    Image1->hide();
}

void TMainForm::createStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(kStatusBarHeight);
    // The status bar is a child control too: releases over it are its own.
    StatusBar->setAttribute(Qt::WA_NoMousePropagation);
    setStatusBar(StatusBar);
}

void TMainForm::nameComponents()
{
    // Names a screen reader gives the controls.
    ToolBar1->setAccessibleName(tr("ツールバー"));
    Panel1->setAccessibleName(tr("色の設定"));
    ColorPanel1->setAccessibleName(tr("色1"));
    ColorPanel2->setAccessibleName(tr("色2"));
    ScrollBox1->setAccessibleName(tr("画像の表示"));
    PaintBox1->setAccessibleName(tr("画像の背景"));
    Image1->setAccessibleName(tr("画像"));
    StatusBar->setAccessibleName(tr("ステータスバー"));
    menuBar()->setAccessibleName(tr("メニューバー"));
    // Called last so the label's accessible name matches its text as set in createPanel1.
    setFormatLabelName();
}

void TMainForm::connectHandler(QAction& action, const ActionDescription& d)
{
    // Without a dialog the action's triggered signal runs the handler directly, inside guarded.
    if (d.dialog == nullptr) {
        connect(&action, &QAction::triggered, this, guarded(this, d.handler));
        return;
    }
    // A dialog action runs its dialog and calls its accept handler on OK.
    connect(&action, &QAction::triggered, this, [this, dialog = d.dialog, accept = d.handler] {
        platform::runGuarded([&] {
            // execute reports whether the dialog was accepted; only then does the accept handler
            // run. Both run inside one runGuarded, so a failure in either ends the command.
            if ((this->*dialog).execute(this))
                (this->*accept)();
        });
    });
}

void TMainForm::createActions()
{
    for (const ActionDescription& d : actionDescriptions()) {
        auto* action = new QAction(tr(d.caption), this);
        action->setObjectName(QString::fromUtf8(d.name));
        // A hint that is empty is stored as an empty string without going through tr.
        setActionHint(*action, *d.hint ? tr(d.hint) : QString());
        // A default-constructed combination means the action has no shortcut.
        if (d.shortcut != QKeyCombination())
            action->setShortcut(QKeySequence(d.shortcut));
        // A negative glyph means no icon; otherwise it must be a valid index into ImageList1.
        if (d.glyph >= 0)
            action->setIcon(ImageList1.at(d.glyph));
        action->setProperty(kHelpContextProperty, d.helpContext);
        action->setProperty(kHelpTypeProperty,
                            d.helpType == HelpType::Context ? QStringLiteral("context") : QStringLiteral("keyword"));
        action->setProperty(kCategoryProperty, QString::fromUtf8(d.category));
        action->setEnabled(d.enabledAtStart);
        // Stores the new action in the form field the description names, so ColorPick1, FileExit1
        // and the rest are set by the time the code below uses them.
        this->*d.member = action;
        // ActionList1 keeps the order of the description table.
        ActionList1.append(action);
        connectHandler(*action, d);
    }

    // Check group 1: checking one pick command clears the other; both may be clear.
    for (QAction* pick : {ColorPick1, ColorPick2})
        pick->setCheckable(true);
    auto* group = new QActionGroup(this);
    // ExclusiveOptional lets unchecking the checked pick command leave neither checked, which
    // plain exclusive mode would forbid.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(ColorPick1);
    group->addAction(ColorPick2);

    // The Exit menu entry copies FileExit1's text, hint and help context, forwards its own trigger
    // to FileExit1, and follows FileExit1's later enabled changes.
    FileExitItem = new QAction(FileExit1->text(), this);
    FileExitItem->setObjectName(QStringLiteral("FileExitItem"));
    FileExitItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    setActionHint(*FileExitItem, actionHint(*FileExit1));
    FileExitItem->setProperty(kHelpContextProperty, FileExit1->property(kHelpContextProperty));
    connect(FileExitItem, &QAction::triggered, FileExit1, &QAction::trigger);
    connect(FileExit1, &QAction::enabledChanged, FileExitItem, &QAction::setEnabled);

    // Shortcuts work wherever the focus is in the window, menus open or not.
    addActions(ActionList1);
    addAction(FileExitItem);
}

void TMainForm::createMenus()
{
    // With no parent the menu goes on the menu bar, otherwise it becomes a submenu. Separators are
    // kept even at the edges of a menu, and every menu's own entry gets help context 0.
    auto menu = [this](QMenu* parent, const QString& title, const QString& hint) {
        QMenu* m = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
        m->setSeparatorsCollapsible(false);
        m->menuAction()->setStatusTip(hint);
        m->menuAction()->setProperty(kHelpContextProperty, 0);
        return m;
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* fileMenu = menu(nullptr, tr("ファイル(&F)"), tr("ファイルに関連するコマンド"));
    fileMenu->addActions({OpenPicture1, SavePicture1});
    fileMenu->addSeparator();
    fileMenu->addAction(SelectPictures);
    fileMenu->addSeparator();
    fileMenu->addAction(FileExitItem);

    QMenu* editMenu = menu(nullptr, tr("編集(&E)"), tr("編集コマンド"));
    editMenu->addActions({EditPaste1, EditCopy1});
    editMenu->addSeparator();
    editMenu->addActions({ColorPick1, ColorPick2, ColorSelectAction1, ColorSelectAction2});
    editMenu->addSeparator();
    editMenu->addActions({ColorChange, ColorInv, ColorGray, ColorInvGray});
    editMenu->addSeparator();
    // The same four mode actions also go into ModeMenu below. Sharing one QAction between both
    // menus keeps their enabled and checked states the same.
    QMenu* modes = menu(editMenu, tr("モード変更"), QString());
    modes->setObjectName(QStringLiteral("N10"));
    modes->addActions({modeChange, modeInv, modeGray, modeInvGray});

    QMenu* helpMenu = menu(nullptr, tr("ヘルプ(&H)"), tr("ヘルプトピック"));
    helpMenu->addActions({HelpOpen, HelpAbout1});

    // A free-standing pop-up with no parent menu; createToolButtons attaches it to the run
    // button's arrow.
    ModeMenu = new QMenu(this);
    ModeMenu->setObjectName(QStringLiteral("ModeMenu"));
    ModeMenu->setSeparatorsCollapsible(false);
    ModeMenu->addActions({modeChange, modeInv, modeGray, modeInvGray});
    ModeMenu->setAccessibleName(tr("モード変更"));
}

void TMainForm::createToolButtons()
{
    // Every button is 23 by 22. A button with a drop-down is widened to 36 by 22 and uses
    // MenuButtonPopup, so its main part runs the action while its arrow opens the menu.
    auto button = [this](const char* name, QAction* action, QMenu* dropDown = nullptr) {
        auto* b = new HintToolButton(ToolBar1);
        b->setObjectName(QString::fromUtf8(name));
        b->bindAction(action);
        b->setAutoRaise(true);
        b->setFixedSize(kButtonSize);
        if (dropDown != nullptr) {
            b->setMenu(dropDown);
            b->setPopupMode(QToolButton::MenuButtonPopup);
            b->setFixedSize(kDropDownButtonSize);
            // Screen readers are told it can be pressed as well as opened.
            platform::remakeAccessibleInterface(*b);
        }
        ToolBar1->addWidget(b);
        return b;
    };
    // A spacer before the first button whose width is adjusted at the end of this method to give
    // the left indent.
    auto* indent = new QWidget(ToolBar1);
    indent->setFixedWidth(1);
    ToolBar1->addWidget(indent);
    ToolButton1 = button("ToolButton1", OpenPicture1);
    ToolButton9 = button("ToolButton9", EditPaste1);
    // These two buttons show their own hint text instead of their action's.
    ToolButton9->setOwnHint(tr("貼り付け|クリップボードの画像を貼り付ける"));
    ToolBar1->addWidget(toolSeparator(ToolBar1));
    ToolButton4 = button("ToolButton4", ColorPick1);
    ToolButton5 = button("ToolButton5", ColorPick2);
    ToolBar1->addWidget(toolSeparator(ToolBar1));
    ToolButton7 = button("ToolButton7", ColorProcRun, ModeMenu);
    ToolBar1->addWidget(toolSeparator(ToolBar1));
    ToolButton2 = button("ToolButton2", SavePicture1);
    ToolButton10 = button("ToolButton10", EditCopy1);
    ToolButton10->setOwnHint(tr("コピー|画像をクリップボードにコピー"));

    // What a screen reader says for each control. Buttons take their command's
    // caption; the run button, whose caption is no word, its mode's.
    for (HintToolButton* b : {ToolButton1, ToolButton9, ToolButton4, ToolButton5, ToolButton2, ToolButton10})
        b->setAccessibleName(platform::spokenCaption(b->defaultAction()->text()));
    // Set once from modeChange's caption at build time.
    ToolButton7->setAccessibleName(modeChange->text());

    // The first button sits kToolBarIndent from the bar's left edge; the border
    // and the style's margins take part of that, so measure them once laid out.
    ToolBar1->resize(ToolBar1->sizeHint());
    ToolBar1->layout()->setGeometry(ToolBar1->rect());
    indent->setFixedWidth(std::max(1, indent->width() + kToolBarIndent - ToolButton1->x()));
}

void TMainForm::bindHandlers()
{
    // Clicking a colour swatch does the same as that slot's select-colour command.
    connect(ColorPanel1, &ColorPanel::clicked, this, guarded(this, &TMainForm::ColorSelectAction1Execute));
    connect(ColorPanel2, &ColorPanel::clicked, this, guarded(this, &TMainForm::ColorSelectAction2Execute));
    // The picture's mouse signals run inside guarded, so a failing pick step ends only that event.
    connect(Image1, &PictureView::mouseDown, this, guarded(this, &TMainForm::Image1MouseDown));
    connect(Image1, &PictureView::mouseMove, this, guarded(this, &TMainForm::Image1MouseMove));
    connect(Image1, &PictureView::mouseUp, this, guarded(this, &TMainForm::Image1MouseUp));
    // The paint, custom-draw and resize callbacks call their handlers directly, without guarded.
    PaintBox1->setOnPaint([this](QPainter& canvas) { PaintBox1Paint(canvas); });
    ToolBar1->setCustomDraw([this](QPainter& canvas, const QRect& rect, bool& defaultDraw) {
        ToolBar1CustomDraw(canvas, rect, defaultDraw);
    });
    ToolBar1->setOnResize([this] { ToolBar1Resize(); });
    // Parented to the form; it calls ActionList1Update whenever the application becomes idle,
    // keeping every command's availability current.
    new IdleUpdate([this] { ActionList1Update(); }, this);

    // Menu help requests from the menu bar and from the run button's mode pop-up go to
    // ApplicationEvents1Help.
    auto* menuHelp =
        new MenuHelpHook([this](quint16 command, qintptr helpData,
                                bool& callHelp) { return ApplicationEvents1Help(command, helpData, callHelp); },
                         this);
    menuHelp->watchMenuBar(menuBar());
    menuHelp->watchMenu(ModeMenu);
}

} // namespace tonsaxp
