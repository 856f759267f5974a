// SPDX-License-Identifier: GPL-2.0-or-later
// The two colour slots: the colour dialog and the pick mode that takes a colour
// from the picture with the mouse, driven by sequences of commands and mouse events.

#include "MainFormSupport.h"

#include "platform/widgets/ColorPanel.h"
#include "tonsaxp/PictureView.h"

#include <QAction>
#include <QColorDialog>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using graphics::TColor;
using tonsaxp::TMainForm;

namespace {

// Maps a step's button letter to a mouse button: 'L' gives left, 'R' gives right, and every other
// letter gives middle. For "Fu:L" the caller passes the step's last character, so 'L' again gives
// left.
Qt::MouseButton buttonOf(QChar c)
{
    return c == u'L' ? Qt::LeftButton : c == u'R' ? Qt::RightButton : Qt::MiddleButton;
}

// Sends the event synchronously, so the form has handled it before the next step runs. `held` is
// the button state after the event, and the global position is mapped from the target widget so
// both coordinates agree.
void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Runs a sequence of steps separated by spaces:
//   P1, P2         the pick command of slot 1 or 2
//   Ld:x,y Rd Md   a button pressed on the picture at (x, y)
//   m:x,y          the mouse moved (with the buttons held so far)
//   Lu:x,y Ru Mu   a button released on the picture
//   Fu:L Fu:R      a button released on the window's own surface
void play(TMainForm& form, const QString& steps)
{
    // Keeps the buttons across steps, so a later "m" move reports every button still down. Qt's
    // button flags include the pressed button on a press and leave out the released one on a
    // release, which is why `held` changes before each event is sent.
    Qt::MouseButtons held;
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        // For "Ld:2,0" the kind is "Ld", the coordinate list is ["2","0"] and the point is (2,0).
        // A step without two numbers, such as "Fu:L", gets QPoint(), which is (0,0).
        const QString kind = step.section(u':', 0, 0);
        const QStringList xy = step.section(u':', 1).split(u',');
        const QPoint at = xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
        if (kind == u"P1") {
            formtest::action(form, "ColorPick1")->trigger();
        } else if (kind == u"P2") {
            formtest::action(form, "ColorPick2")->trigger();
        } else if (kind.size() == 2 && kind[1] == u'd') {
            held |= buttonOf(kind[0]);
            sendMouse(formtest::image(form), QEvent::MouseButtonPress, buttonOf(kind[0]), held, at);
        } else if (kind == u"m") {
            sendMouse(formtest::image(form), QEvent::MouseMove, Qt::NoButton, held, at);
        } else if (kind.size() == 2 && kind[1] == u'u' && kind[0] != u'F') {
            held &= ~buttonOf(kind[0]);
            sendMouse(formtest::image(form), QEvent::MouseButtonRelease, buttonOf(kind[0]), held, at);
        } else if (kind == u"Fu") {
            // Releases on the form at (1,1) with no buttons held, outside the picture widget.
            // `held` is left as it was.
            sendMouse(&form, QEvent::MouseButtonRelease, buttonOf(step.back()), Qt::NoButton, QPoint(1, 1));
        } else {
            // An unknown step in a data row stops the run at once rather than being skipped.
            qFatal("unknown step %s", qPrintable(step));
        }
        // Check marks and availability follow on the idle pass.
        form.updateActions();
    }
}

// Folds the form's three readings into one comparable value: whether picking is on, which slot is
// picking, and whether the button is held.
enum class Pick { Idle, Armed1, Armed2, Dragging1, Dragging2 };

// Slot index 0 is colour 1. Armed means the pick command is on with no button held, and Dragging
// means a button is down on the picture.
Pick pickState(const TMainForm& form)
{
    if (!form.picking())
        return Pick::Idle;
    if (form.pickSlot() == 0)
        return form.pickHeld() ? Pick::Dragging1 : Pick::Armed1;
    return form.pickHeld() ? Pick::Dragging2 : Pick::Armed2;
}

// The small picture: red green blue white / black red white grey.
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000;

} // namespace

// Lets the enum go into QTest data columns and QFETCH, which store values as QVariant.
Q_DECLARE_METATYPE(Pick)

class ColorPickingTest : public QObject {
    Q_OBJECT

  private:
    // One temporary folder serves every test function and is removed with the test object. Later
    // writes of a file with the same name overwrite the earlier one.
    QTemporaryDir dir_;

    // The idle update has to run before the check, because the pick command's availability follows
    // the loaded picture only after that update.
    void openSmall(TMainForm& form)
    {
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("small.bmp"), formtest::smallPicture()));
        form.updateActions();
        QVERIFY(formtest::action(form, "ColorPick1")->isEnabled());
    }

  private slots:
    // Each row gives the step string, the pick state at the end, both panel colours and
    // savedColor. The rows show savedColor holding the colour of the slot last armed, starting as
    // white for slot 1 and black for slot 2. The picture's top row is red, green, blue, white. For
    // example, "drag follows the pointer" presses at (0,0), which reads red, then moves to (2,0),
    // so colour 1 ends blue.
    void sequences_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Pick>("state");
        QTest::addColumn<TColor>("color1");
        QTest::addColumn<TColor>("color2");
        QTest::addColumn<TColor>("saved");

        QTest::newRow("arm") << "P1" << Pick::Armed1 << kWhite << kBlack << kWhite;
        QTest::newRow("arm then disarm") << "P1 P1" << Pick::Idle << kWhite << kBlack << kWhite;
        QTest::newRow("other slot while armed") << "P1 P2" << Pick::Armed2 << kWhite << kBlack << kBlack;
        QTest::newRow("press sets at once") << "P1 Ld:0,0" << Pick::Dragging1 << kRed << kBlack << kWhite;
        QTest::newRow("drag follows the pointer") << "P1 Ld:0,0 m:2,0" << Pick::Dragging1 << kBlue << kBlack << kWhite;
        QTest::newRow("release keeps the colour")
            << "P1 Ld:0,0 m:2,0 Lu:2,0" << Pick::Idle << kBlue << kBlack << kWhite;
        // The picture is four pixels wide, so x = 9 is outside it and colour 1 becomes clNone
        // while the drag goes on.
        QTest::newRow("beyond the right edge")
            << "P1 Ld:0,0 m:9,0" << Pick::Dragging1 << graphics::clNone << kBlack << kWhite;
        QTest::newRow("above the top edge")
            << "P2 Ld:0,0 m:1,-1" << Pick::Dragging2 << kWhite << graphics::clNone << kBlack;
        QTest::newRow("back inside reads again")
            << "P1 Ld:0,0 m:9,0 m:1,0" << Pick::Dragging1 << kGreen << kBlack << kWhite;
        QTest::newRow("right click while armed cancels")
            << "P1 Rd:1,0 Ru:1,0" << Pick::Idle << kWhite << kBlack << kWhite;
        QTest::newRow("right button down alone changes nothing")
            << "P1 Rd:1,0" << Pick::Armed1 << kWhite << kBlack << kWhite;
        // The press reads red and the move reads green, both into colour 2. The right click then
        // cancels the pick and puts colour 2 back to the saved black.
        QTest::newRow("right during drag restores colour 2")
            << "P2 Ld:0,0 m:1,0 Rd:1,0 Ru:1,0" << Pick::Idle << kWhite << kBlack << kBlack;
        QTest::newRow("left release after the cancel does nothing")
            << "P2 Ld:0,0 m:1,0 Rd:1,0 Ru:1,0 Lu:2,0" << Pick::Idle << kWhite << kBlack << kBlack;
        // The press reads black from (0,1). The middle press and release end the pick and keep
        // that black.
        QTest::newRow("middle release keeps the colour")
            << "P1 Ld:0,1 Md:0,1 Mu:0,1" << Pick::Idle << kBlack << kBlack << kWhite;
        QTest::newRow("release on the window restores") << "P1 Ld:2,0 Fu:L" << Pick::Idle << kWhite << kBlack << kWhite;
        QTest::newRow("right release on the window restores")
            << "P2 Ld:1,1 Fu:R" << Pick::Idle << kWhite << kBlack << kBlack;
        QTest::newRow("other slot's command during a drag")
            << "P1 Ld:0,0 P2" << Pick::Armed2 << kRed << kBlack << kBlack;
        QTest::newRow("own command during a drag keeps the colour")
            << "P1 Ld:1,0 P1" << Pick::Idle << kGreen << kBlack << kWhite;
        QTest::newRow("move without a press") << "P1 m:0,0" << Pick::Armed1 << kWhite << kBlack << kWhite;
        // With no pick ever started, the buttons change nothing and savedColor is expected to be
        // 0.
        QTest::newRow("buttons outside pick mode")
            << "Ld:0,0 m:1,0 Lu:1,0 Fu:R" << Pick::Idle << kWhite << kBlack << TColor(0);
        QTest::newRow("one activation picks one colour")
            << "P1 Ld:0,0 Lu:0,0 Ld:2,0 Lu:2,0" << Pick::Idle << kRed << kBlack << kWhite;
        // (2,1) on the second row is white, so colour 2 becomes white. Colour 1 keeps the red from
        // the first pick.
        QTest::newRow("second slot picked after the first")
            << "P1 Ld:0,0 Lu:0,0 P2 Ld:2,1 Lu:2,1" << Pick::Idle << kRed << kWhite << kBlack;
    }

    // A fresh form for each row, so no pick state or colour carries over from an earlier row.
    void sequences()
    {
        QFETCH(QString, steps);
        QFETCH(Pick, state);
        QFETCH(TColor, color1);
        QFETCH(TColor, color2);
        QFETCH(TColor, saved);
        TMainForm form({});
        openSmall(form);
        play(form, steps);
        QCOMPARE(pickState(form), state);
        QCOMPARE(formtest::colorPanel(form, 1)->color(), color1);
        QCOMPARE(formtest::colorPanel(form, 2)->color(), color2);
        QCOMPARE(form.savedColor(), saved);
        // Check marks and cursor always show the pick state.
        QCOMPARE(formtest::action(form, "ColorPick1")->isChecked(), state == Pick::Armed1 || state == Pick::Dragging1);
        QCOMPARE(formtest::action(form, "ColorPick2")->isChecked(), state == Pick::Armed2 || state == Pick::Dragging2);
        QCOMPARE(formtest::image(form)->cursor().shape(), state == Pick::Idle ? Qt::ArrowCursor : Qt::CrossCursor);
    }

    // Triggering the checkable command flips its check mark by itself. Ending pick mode directly
    // leaves the mark stale until the idle pass sets it again from the form's state.
    void checkMarkToggledByTheCommandIsOverwrittenByTheUpdate()
    {
        TMainForm form({});
        openSmall(form);
        formtest::action(form, "ColorPick1")->trigger();
        form.EndColorPick(); // pick mode ends without the command
        QVERIFY(formtest::action(form, "ColorPick1")->isChecked());
        formtest::idle();
        QVERIFY(!formtest::action(form, "ColorPick1")->isChecked());
        QVERIFY(!formtest::action(form, "ColorPick2")->isChecked());
    }

    // An 8-bit 2 x 1 picture whose second pixel uses palette entry 1. Picking it must give that
    // entry's colour, and the expected rgb() lists the entry's three bytes in reverse order.
    void palettePicturePicksTheEntrysColour()
    {
        TMainForm form({});
        graphics::Bitmap b(2, 1, graphics::PixelFormat::Bit8);
        b.setPalette({{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}});
        b.row(0)[1] = 1;
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("pal.bmp"), b));
        form.updateActions();
        play(form, "P1 Ld:1,0 Lu:1,0");
        QCOMPARE(formtest::colorPanel(form, 1)->color(), graphics::rgb(0x60, 0x50, 0x40));
    }

    // Pick mode on slot 2 outlasts an open that fails as unsupported. The command is then disabled
    // but still checked, the cross cursor comes back with the next good picture, and P2 then
    // switches picking off.
    void pickModeSurvivesAnUnsupportedOpen()
    {
        TMainForm form({});
        openSmall(form);
        play(form, "P2");
        formtest::openThroughDialog(form, formtest::writeText(dir_.filePath("bad.bmp"), "no"));
        form.updateActions();
        QVERIFY(form.picking());
        QVERIFY(!formtest::action(form, "ColorPick2")->isEnabled());
        QVERIFY(formtest::action(form, "ColorPick2")->isChecked());
        openSmall(form);
        QCOMPARE(formtest::image(form)->cursor().shape(), Qt::CrossCursor);
        play(form, "P2");
        QVERIFY(!form.picking());
    }

    // Only the window's own surface cancels a pick: a release over one of its
    // child controls (which take no part in picking) leaves pick mode on.
    void releaseOverAChildControlKeepsPicking_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("status bar") << "StatusBar";
        QTest::newRow("colour row") << "Panel1";
        QTest::newRow("format label") << "StaticText1";
        QTest::newRow("tool bar") << "ToolBar1";
    }

    // The form is shown so its child controls have geometry. Both a left and a right release are
    // sent at (2,2) of the named control.
    void releaseOverAChildControlKeepsPicking()
    {
        QFETCH(QString, control);
        TMainForm form({});
        form.show();
        openSmall(form);
        play(form, "P1");
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            QTest::mouseRelease(widget, button, {}, QPoint(2, 2));
        QVERIFY(form.picking());
    }

    void colourDialog_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("viaPanel");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("slot 1 OK") << 1 << false << true;
        QTest::newRow("slot 1 cancel") << 1 << false << false;
        QTest::newRow("slot 2 OK") << 2 << false << true;
        QTest::newRow("panel 1 click OK") << 1 << true << true;
        QTest::newRow("panel 2 click cancel") << 2 << true << false;
    }

    // The hook stands in for running the dialog. It records the colour the dialog was preset to,
    // chooses 0x12/0x34/0x56, and returns whether to accept.
    void colourDialog()
    {
        QFETCH(int, slot);
        QFETCH(bool, viaPanel);
        QFETCH(bool, confirm);
        TMainForm form({});
        tonsaxp::ColorPanel* panel = slot == 1 ? formtest::colorPanel(form, 1) : formtest::colorPanel(form, 2);
        const TColor before = panel->color();
        QColor presetSeen;
        platform::setColorDialogHook([&](QColorDialog& dialog) {
            presetSeen = dialog.currentColor();
            dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
            return confirm;
        });
        if (viaPanel)
            QTest::mouseClick(panel, Qt::LeftButton);
        else
            formtest::action(form, slot == 1 ? "ColorSelectAction1" : "ColorSelectAction2")->trigger();
        // Removed before the comparisons, because a failing QCOMPARE returns early and would
        // otherwise leave the hook installed for later tests.
        platform::setColorDialogHook({});
        // The dialog must open preset to the panel's current colour, whichever way it was opened.
        QCOMPARE(platform::fromQColor(presetSeen), before);
        // Accepting takes the chosen colour, and cancelling leaves the panel as it was.
        QCOMPARE(panel->color(), confirm ? graphics::rgb(0x12, 0x34, 0x56) : before);
    }
};

TONSA_FORM_TEST_MAIN(ColorPickingTest)
#include "ColorPickingTest.moc"
