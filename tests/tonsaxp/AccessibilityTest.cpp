// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader (at-spi, through Qt's accessibility interfaces) finds in
// TonsaXP: the colour slots are buttons it can press and the keyboard can
// reach, the run button can be pressed as well as opened, and every name is
// spoken without the captions' access-key markers.

#include "MainFormSupport.h"

#include "tonsaxp/AboutBox.h"
#include "tonsaxp/HintToolButton.h"

#include <QAccessibleActionInterface>
#include <QColorDialog>
#include <QMenu>
#include <QTest>

using tonsaxp::TMainForm;

namespace {

// Null when Qt gives the widget no accessible interface or the interface offers no actions.
QAccessibleActionInterface* actionsOf(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->actionInterface() : nullptr;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        formtest::readErrorBoxes();
    }

    // Runs after every row: the dialog hook captures locals of the finished row, so it is cleared
    // before they go out of scope, and shown errors are cleared so each row's check starts empty.
    void cleanup()
    {
        platform::setColorDialogHook({});
        formtest::shownErrors().clear();
    }

    void colourSlotsArePressableButtons_data()
    {
        // Two slots times four ways of pressing give eight rows.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("how");
        for (int slot : {1, 2}) {
            const QByteArray s = QByteArray::number(slot);
            QTest::newRow("slot " + s + " pressed by the screen reader") << slot << "press";
            QTest::newRow("slot " + s + " Space") << slot << "space";
            QTest::newRow("slot " + s + " Enter") << slot << "enter";
            QTest::newRow("slot " + s + " click") << slot << "click";
        }
    }

    void colourSlotsArePressableButtons()
    {
        QFETCH(int, slot);
        QFETCH(QString, how);
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        platform::ColorPanel* panel = slot == 1 ? formtest::colorPanel(form, 1) : formtest::colorPanel(form, 2);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), slot == 1 ? QStringLiteral("色1") : QStringLiteral("色2"));
        // Both the accessible state and the widget's focus policy must allow focus, so the
        // keyboard can reach the slot with Tab.
        QVERIFY(face->state().focusable);
        QVERIFY(panel->focusPolicy() & Qt::TabFocus);
        QVERIFY(actionsOf(panel) != nullptr);
        QVERIFY(actionsOf(panel)->actionNames().contains(QAccessibleActionInterface::pressAction()));

        int dialogs = 0;
        // Takes the place of the colour dialog: counts each opening and picks RGB 1, 2, 3.
        platform::setColorDialogHook([&](QColorDialog& dialog) {
            ++dialogs;
            dialog.setCurrentColor(QColor(1, 2, 3));
            return true;
        });
        if (how == "press") {
            actionsOf(panel)->doAction(QAccessibleActionInterface::pressAction());
        } else if (how == "click") {
            QTest::mouseClick(panel, Qt::LeftButton);
        } else {
            panel->setFocus(Qt::TabFocusReason);
            QTest::keyClick(panel, how == "space" ? Qt::Key_Space : Qt::Key_Return);
        }
        // A screen reader's press is an animated click, shown for a moment.
        QTRY_COMPARE(dialogs, 1);
        // The chosen colour 1, 2, 3 reads back as 0x00030201: red in the lowest byte, blue in the
        // third.
        QCOMPARE(panel->color(), graphics::TColor(0x00030201));
        QVERIFY2(formtest::shownErrors().isEmpty(), qPrintable(formtest::shownErrors().join('\n')));
    }

    // The run button: its face runs the current mode, its arrow opens the
    // mode menu; a screen reader can do both, each offered once.
    void runButtonCanBePressedAndOpened()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleActionInterface* actions =
            actionsOf(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7"));
        QVERIFY(actions != nullptr);
        const QStringList names = actions->actionNames();
        // Each action must appear exactly once, not merely be present.
        QCOMPARE(names.count(QAccessibleActionInterface::pressAction()), 1);
        QCOMPARE(names.count(QAccessibleActionInterface::showMenuAction()), 1);
        int runs = 0;
        connect(formtest::action(form, "ColorProcRun"), &QAction::triggered, &form, [&] { ++runs; });
        // The press triggers ColorProcRun synchronously, so runs is checked at once without
        // waiting.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(runs, 1);
    }

    void namesCarryNoAccessKeyMarkers()
    {
        TMainForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString& name : formtest::spokenNames(&form))
            QVERIFY2(!formtest::hasAccessKeyMarker(name), qPrintable(name));
        // Each QMenu under the form is checked on its own as well as the form itself.
        for (QMenu* menu : form.findChildren<QMenu*>()) {
            for (const QString& name : formtest::spokenNames(menu))
                QVERIFY2(!formtest::hasAccessKeyMarker(name), qPrintable(name));
        }
    }

    void popUpMenusAndTheAboutIconHaveNames()
    {
        // The form is not shown here; names are read from the menu and the about box's icon
        // directly.
        TMainForm form({});
        QVERIFY(!formtest::accessibleName(support::formPart<QMenu>(form, "ModeMenu")).isEmpty());
        tonsaxp::TAboutBox box(&form);
        QVERIFY(!formtest::accessibleName(box.ProgramIcon).isEmpty());
    }
};

TONSA_FORM_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
