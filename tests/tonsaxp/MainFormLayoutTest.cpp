// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's form gives the user: hints in tool tips and the status bar,
// menus and their help numbers, the tool bar, glyphs, the backdrop with the
// picture's shadow and the tool bar's gradient.

#include "MainFormSupport.h"

#include "engine/colour/PixelFormatLabel.h"
#include "platform/appearance/Contrast.h"
#include "platform/help/HelpSystem.h"
#include "tests/support/RecordingViewer.h"
#include "tonsaxp/ActionTable.h"
#include "tonsaxp/CustomDrawToolBar.h"
#include "tonsaxp/HintToolButton.h"
#include "tonsaxp/ImageList.h"
#include "tonsaxp/PaintBox.h"
#include "tonsaxp/PictureView.h"

#include <QAction>
#include <QMenu>
#include <QLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>

using tonsaxp::TMainForm;

namespace {

// Collects a menu's entries without its separator lines, so a test can index entries by position
// (0 for the first command, and so on) no matter where dividers sit; entries that open a submenu
// are kept, and an empty menu gives an empty list.
QList<QAction*> entries(const QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out.append(a);
    return out;
}

// Reads the help number stored on an action under kHelpContextProperty; an action that never got
// the property yields an invalid QVariant, which toInt turns into 0, so "no number" and "number 0"
// compare the same.
int helpNumber(const QAction* a)
{
    return a->property(tonsaxp::kHelpContextProperty).toInt();
}

} // namespace

// Each private slot is one Qt Test case run by QTest::qExec from TONSA_FORM_TEST_MAIN; every case
// builds its own TMainForm, so no window state carries from one case to the next.
class MainFormLayoutTest : public QObject {
    Q_OBJECT

  private:
    // One temporary directory for the whole test object; the cases that write a bitmap each use
    // their own file name (w.bmp, s.bmp, h.bmp), so one case's picture never overwrites another's.
    QTemporaryDir dir_;

  private slots:
    // Each row names a tool button and the two texts its hint must produce: the tool tip gets the
    // short part and the status bar the long part. ToolButton4 shows its action's hint rather than
    // its own, and ToolButton1's hint has only one part, so both places show the same text.
    void buttonHintsGoToToolTipAndStatusBar_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("status");
        QTest::newRow("paste button's own hint") << "ToolButton9"
                                                 << "貼り付け"
                                                 << "クリップボードの画像を貼り付ける";
        QTest::newRow("copy button's own hint") << "ToolButton10"
                                                << "コピー"
                                                << "画像をクリップボードにコピー";
        QTest::newRow("pick button shows its action's") << "ToolButton4"
                                                        << "色抽出"
                                                        << "画像から色1を抽出する";
        QTest::newRow("hint without bar is both") << "ToolButton1"
                                                  << "画像を開く"
                                                  << "画像を開く";
    }

    // The window must be shown and exposed first, because the help event is built from mapToGlobal
    // and the tool tip needs an on-screen widget. The status bar is read right after the Enter
    // event, before the tool tip is asked for.
    void buttonHintsGoToToolTipAndStatusBar()
    {
        QFETCH(QString, button);
        QFETCH(QString, tip);
        QFETCH(QString, status);
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* b = form.findChild<tonsaxp::HintToolButton*>(button);
        QVERIFY(b);
        // A synthetic Enter event stands in for the mouse arriving over the button, so the result
        // does not depend on where the real cursor is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(b, &enter);
        QCOMPARE(support::formPart<QStatusBar>(form, "StatusBar")->currentMessage(), status);
        // The tool-tip request at local (2, 2) carries its global counterpart as well, since
        // QToolTip places and shows the tip from the global position.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(b, &help);
        QCOMPARE(QToolTip::text(), tip);
        // Hiding the tip keeps its text from lingering into the next data row, where
        // QToolTip::text() would otherwise still hold it.
        QToolTip::hideText();
    }

    void menuEntryShowsItsActionsLongHint()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // showStatusText sends the action's status tip to the form, whose status bar then shows
        // it; the expected text is the menu entry's long hint, not its caption.
        formtest::action(form, "EditPaste1")->showStatusText(&form);
        QCOMPARE(support::formPart<QStatusBar>(form, "StatusBar")->currentMessage(),
                 QStringLiteral("クリップボードの内容を貼り付ける"));
    }

    void fileMenuShowsOnlyItsShortcuts()
    {
        TMainForm form({});
        // The File menu is the first menu found on the bar. Its four real entries must carry
        // Ctrl+O, Ctrl+S, nothing and Alt+F4 in that order, while the separate FileExit1 action
        // has no shortcut of its own.
        const QList<QAction*> file = entries(formtest::menus(form).at(0));
        QCOMPARE(file.size(), 4);
        QCOMPARE(file[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(file[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(file[2]->shortcut(), QKeySequence());
        QCOMPARE(file[3]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(formtest::action(form, "FileExit1")->shortcut(), QKeySequence());
    }

    void noModeEntryEverCarriesACheckMark()
    {
        TMainForm form({});
        // The N10 submenu and ModeMenu must hold the very same action objects, because the two
        // lists are compared pointer by pointer.
        const QMenu* submenu = form.findChild<QMenu*>(QStringLiteral("N10"));
        QVERIFY(submenu);
        QCOMPARE(entries(submenu), entries(support::formPart<QMenu>(form, "ModeMenu")));
        // Choosing a mode must not turn any mode entry into a checkable one, so the chosen mode is
        // never shown by a check mark.
        form.findChild<QAction*>("modeInv")->trigger();
        for (const QAction* a : entries(support::formPart<QMenu>(form, "ModeMenu"))) {
            QVERIFY(!a->isCheckable());
            QVERIFY(!a->isChecked());
        }
    }

    // Menu-bar titles and the N10 submenu's own entry carry 0. Each entry inside N10 carries 1209,
    // every command entry in every menu carries a number above 1000 (entries that only open a
    // submenu are skipped), and FileExitItem carries 1104. QVERIFY2 names the entry that fails.
    void menusCarryHelpNumbers()
    {
        TMainForm form({});
        for (QAction* top : form.menuBar()->actions())
            QCOMPARE(helpNumber(top), 0);
        const QMenu* submenu = form.findChild<QMenu*>(QStringLiteral("N10"));
        QCOMPARE(helpNumber(submenu->menuAction()), 0);
        for (const QAction* a : entries(submenu))
            QCOMPARE(helpNumber(a), 1209);
        for (QMenu* menu : formtest::menus(form))
            for (const QAction* a : entries(menu))
                if (!a->menu())
                    QVERIFY2(helpNumber(a) > 1000, qPrintable(a->text()));
        QCOMPARE(helpNumber(formtest::action(form, "FileExitItem")), 1104);
    }

    void toolBarHoldsItsButtonsInOrder()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The expected left-to-right order on the tool bar; the loop then checks each button
        // against the one before it, so seven buttons give six comparisons.
        const QList<tonsaxp::HintToolButton*> order{support::formPart<tonsaxp::HintToolButton>(form, "ToolButton1"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton9"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton4"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton5"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton2"),
                                                    support::formPart<tonsaxp::HintToolButton>(form, "ToolButton10")};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1]->x() < order[i]->x());
        // The first button starts 5 pixels from the bar's left edge. ToolButton7 drops down
        // ModeMenu and runs ColorProcRun, while ToolButton4 stays pressed while it is on.
        QCOMPARE(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton1")->x(), 5);
        QCOMPARE(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")->menu(),
                 support::formPart<QMenu>(form, "ModeMenu"));
        QVERIFY(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton4")->isCheckable());
        QCOMPARE(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")->defaultAction(),
                 formtest::action(form, "ColorProcRun"));
    }

    void imageListHoldsTwentyThreeGlyphs()
    {
        // The image list must hold kGlyphCount icons, and each one must render a non-empty
        // 16-pixel pixmap.
        const QList<QIcon> glyphs = tonsaxp::makeImageList();
        QCOMPARE(glyphs.size(), tonsaxp::kGlyphCount);
        for (const QIcon& glyph : glyphs)
            QVERIFY(!glyph.pixmap(16).isNull());
        // The operations' glyphs differ from one another.
        QSet<QByteArray> seen;
        for (const colour::OperationInfo& operation : colour::kOperations) {
            const QImage image = glyphs[tonsaxp::glyphOf(operation.operation)].pixmap(16).toImage();
            // Each operation's glyph is keyed by its raw pixel bytes, so two glyphs count as one
            // only if their images match byte for byte; four distinct keys must remain.
            seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        QCOMPARE(seen.size(), 4);
    }

    void backdropShowsShadowOnlyWithAPicture()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The small picture sits at (5, 5) and is 4 x 2, so its right edge is at x 9 and its
        // bottom at y 7; two pixels further out, (11, 9), lies in its shadow.
        const QPoint shadow(5 + 4 + 2, 5 + 2 + 2); // inside the shadow of a 4 x 2 picture
        QImage empty = support::formPart<tonsaxp::PaintBox>(form, "PaintBox1")->grab().toImage();
        // With no picture loaded, that spot must not be black: the shadow is drawn only under a
        // picture.
        QVERIFY(empty.pixelColor(shadow) != QColor(Qt::black));
        graphics::Bitmap white(40, 20, graphics::PixelFormat::Bit24);
        // Each row of a 40-pixel, 24-bit picture holds 40 x 3 = 120 bytes, so filling that many
        // bytes with 0xFF makes the whole row white.
        for (int y = 0; y < 20; ++y)
            std::fill(white.row(y).begin(), white.row(y).begin() + 120, std::uint8_t(0xFF));
        // The picture is loaded through the Open command, so the backdrop is painted as it is
        // after a real open.
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("w.bmp"), white));
        const QImage shown = support::formPart<tonsaxp::PaintBox>(form, "PaintBox1")->grab().toImage();
        QCOMPARE(shown.pixelColor(5 + 40 + 2, 5 + 20 + 2), QColor(Qt::black)); // shadow corner
        QCOMPARE(shown.pixelColor(5 + 40 + 2, 5 + 5), QColor(Qt::black));      // right edge, 5 down
        QVERIFY(shown.pixelColor(5 + 40 + 2, 5 + 4) != QColor(Qt::black));     // starts 5 below the top
        QCOMPARE(shown.pixelColor(5 + 5, 5 + 20 + 4), QColor(Qt::black));      // bottom edge, 5 in
        QVERIFY(shown.pixelColor(5 + 4, 5 + 20 + 4) != QColor(Qt::black));     // starts 5 from the left
        QCOMPARE(shown.pixelColor(5 + 10, 5 + 10), QColor(Qt::white));         // the picture over it
        // The backdrop is a vertical gradient: lighter at the top.
        QVERIFY(shown.pixelColor(200, 1).lightness() > shown.pixelColor(200, shown.height() - 2).lightness());
    }

    // The shadow stays black where black stands out on the backdrop (3:1, as
    // for any shape) and takes the scheme's text colour where a dark scheme's
    // backdrop would swallow it.
    void shadowStaysVisible_data()
    {
        QTest::addColumn<QColor>("workSpace"); // clAppWorkSpace, the backdrop's base
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("black");
        // Under the grey and light schemes the shadow stays black. Under the dark scheme, whose
        // backdrop is 0x262626 and whose text is 0xf0f0f0, black would vanish, so the shadow must
        // not be black.
        QTest::newRow("classic") << QColor(0x80, 0x80, 0x80) << QColor(Qt::black) << true;
        QTest::newRow("Fusion") << QColor(0xb8, 0xb8, 0xb8) << QColor(Qt::black) << true;
        // Qt's palette under GTK_THEME=Adwaita:dark with the gtk3 platform theme.
        QTest::newRow("Adwaita dark") << QColor(0x26, 0x26, 0x26) << QColor(0xf0, 0xf0, 0xf0) << false;
    }

    void shadowStaysVisible()
    {
        QFETCH(QColor, workSpace);
        QFETCH(QColor, text);
        QFETCH(bool, black);
        const QPalette before = QApplication::palette();
        QPalette scheme = before;
        scheme.setColor(QPalette::Mid, workSpace);
        scheme.setColor(QPalette::WindowText, text);
        // The palette is set before the form is built, so the form sees the scheme from the start.
        // The scope guard puts the old palette back on any exit from this case, including an early
        // return from a failed check.
        QApplication::setPalette(scheme);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("s.bmp"), formtest::smallPicture()));
        const QImage shown = support::formPart<tonsaxp::PaintBox>(form, "PaintBox1")->grab().toImage();
        // Down the shadow's right edge (the 4 x 2 picture lies at 5, 5), each
        // shadow pixel against the backdrop just beside it on the same row.
        for (int y = 5 + 5; y < 5 + 2 + 5; ++y) {
            // For rows y 10 and 11, x 11 lies in the shadow two pixels past the picture's right
            // edge. x 17 lies on the backdrop beside it. The pair must differ by a contrast ratio
            // of at least 3.0, and the shadow must be black exactly when the row says so.
            const QColor shadow = shown.pixelColor(5 + 4 + 2, y);
            const QColor backdrop = shown.pixelColor(5 + 4 + 5 + 3, y);
            QVERIFY2(platform::contrastRatio(shadow, backdrop) >= 3.0,
                     qPrintable(QStringLiteral("row %1: shadow %2 on %3").arg(y).arg(shadow.name(), backdrop.name())));
            QCOMPARE(shadow == QColor(Qt::black), black);
        }
    }

    void helpKeyAsksForThePickPageOnlyWhilePicking()
    {
        RecordingViewer viewer;
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The form is made the active window so the F1 key clicks reach its shortcuts.
        QApplication::setActiveWindow(&form);
        // The requests are read from viewer.shown, three in all. F1 with a picture but no picking
        // gives a keyword request with empty text. F1 after ColorPick2 starts picking gives
        // context 1203. HelpOpen, after ColorPick2 is triggered a second time, gives a keyword
        // request again.
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("h.bmp"), formtest::smallPicture()));
        QTest::keyClick(&form, Qt::Key_F1);
        formtest::action(form, "ColorPick2")->trigger();
        QTest::keyClick(&form, Qt::Key_F1);
        formtest::action(form, "ColorPick2")->trigger();
        formtest::action(form, "HelpOpen")->trigger();
        QCOMPARE(viewer.shown.size(), 3);
        QCOMPARE(viewer.shown[0].kind, platform::HelpRequest::Kind::Keyword);
        QCOMPARE(viewer.shown[0].text, QString());
        QCOMPARE(viewer.shown[1].kind, platform::HelpRequest::Kind::Context);
        QCOMPARE(viewer.shown[1].context, 1203);
        QCOMPARE(viewer.shown[2].kind, platform::HelpRequest::Kind::Keyword);
    }

    void toolBarIsPaintedWithAGradient()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A grab of the whole tool bar is taken. The column three pixels from its right edge lies
        // past the buttons, so only the gradient is sampled there, and its top row must be lighter
        // than its bottom row.
        const QImage bar = support::formPart<tonsaxp::CustomDrawToolBar>(form, "ToolBar1")->grab().toImage();
        const int x = bar.width() - 3; // right of the buttons
        QVERIFY(bar.pixelColor(x, 1).lightness() > bar.pixelColor(x, bar.height() - 2).lightness());
    }

    // Every format label, and the unsupported-format one, fits whole in the
    // colour row between the colour slots and the window's right edge.
    void everyFormatLabelFitsTheColourRow()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Ten texts are tried: the unsupported-format text plus the labels for format ordinals 0
        // to 8.
        QStringList texts{QStringLiteral("未サポートフォーマット")};
        for (int ordinal = 0; ordinal <= 8; ++ordinal)
            texts << QString::fromStdString(colour::PixelFormatLabel(static_cast<std::uint8_t>(ordinal)));
        for (const QString& text : texts) {
            formtest::formatLabel(form)->setText(text);
            // The label's width is fixed to the larger of its minimum width and its size hint for
            // the current text, the width it asks for.
            formtest::formatLabel(form)->setFixedWidth(
                std::max(formtest::formatLabel(form)->minimumWidth(), formtest::formatLabel(form)->sizeHint().width()));
            // Activating Panel1's layout recomputes the label's geometry right away, so the
            // geometry read next reflects the new text rather than the old one.
            support::formPart<QWidget>(form, "Panel1")->layout()->activate();
            const QRect shown = formtest::formatLabel(form)->geometry();
            const int needed = QFontMetrics(formtest::formatLabel(form)->font()).horizontalAdvance(text);
            // The text fits only if its full advance fits inside the label, the label ends inside
            // Panel1, and the label starts to the right of the second colour panel; a failure
            // prints the needed width and the shown span.
            QVERIFY2(needed <= shown.width() && shown.right() < support::formPart<QWidget>(form, "Panel1")->width() &&
                         shown.left() > formtest::colorPanel(form, 2)->geometry().right(),
                     qPrintable(text + QStringLiteral(": needs %1, shown %2..%3 in %4")
                                           .arg(needed)
                                           .arg(shown.left())
                                           .arg(shown.right())
                                           .arg(support::formPart<QWidget>(form, "Panel1")->width())));
        }
    }

    // A screen reader names every control in Japanese, the run button by its
    // current mode.
    void everyControlHasAJapaneseAccessibleName()
    {
        TMainForm form({});
        form.show();
        // The controls a screen reader reaches: the tool bar, its seven buttons, the colour row's
        // parts, the scroll area, the picture, the status bar and the menu bar. Each control's
        // accessible name must pass isJapanese.
        const QList<QWidget*> controls = formtest::widgets(
            support::formPart<tonsaxp::CustomDrawToolBar>(form, "ToolBar1"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton1"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton9"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton4"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton5"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton2"),
            support::formPart<tonsaxp::HintToolButton>(form, "ToolButton10"),
            support::formPart<QWidget>(form, "Panel1"), formtest::colorPanel(form, 1), formtest::colorPanel(form, 2),
            formtest::formatLabel(form), support::formPart<QScrollArea>(form, "ScrollBox1"), formtest::image(form),
            support::formPart<QStatusBar>(form, "StatusBar"), form.menuBar());
        for (QWidget* control : controls) {
            const QString name = formtest::accessibleName(control);
            QVERIFY2(formtest::isJapanese(name), qPrintable(control->objectName() + QStringLiteral(": ") + name));
        }
        // The run button's accessible name follows the chosen mode: exchange mode before any
        // choice, grayscale mode once modeGray is triggered.
        QCOMPARE(formtest::accessibleName(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")),
                 QStringLiteral("色交換モード"));
        formtest::action(form, "modeGray")->trigger();
        QCOMPARE(formtest::accessibleName(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")),
                 QStringLiteral("グレースケールモード"));
        // The two colour slots must be told apart by name, not only by position.
        QVERIFY(formtest::accessibleName(formtest::colorPanel(form, 1)) !=
                formtest::accessibleName(formtest::colorPanel(form, 2)));
    }
};

TONSA_FORM_TEST_MAIN(MainFormLayoutTest)
#include "MainFormLayoutTest.moc"
