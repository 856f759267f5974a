// SPDX-License-Identifier: GPL-2.0-or-later
// The four direct commands and the run button on the shown picture, and the
// processing mode that the mode entries choose.

#include "MainFormSupport.h"

#include "platform/widgets/ColorPanel.h"
#include "tonsaxp/Hint.h"
#include "tonsaxp/HintToolButton.h"
#include "tonsaxp/ImageList.h"
#include "tonsaxp/PictureView.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

using graphics::TColor;
using tonsaxp::TMainForm;

namespace {

// Flattens a bitmap row by row, left to right, so index i is pixel (i % width, i / width). In the
// 4 x 2 picture, index 3 is (3, 0) and index 4 is (0, 1).
QList<TColor> pixels(const graphics::Bitmap& b)
{
    QList<TColor> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.append(b.pixel(x, y));
    return out;
}

// The small picture's eight colours after each operation, white/black exchanged.
const QList<TColor> kOriginal{0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x0000FF, 0xFFFFFF, 0x808080};
// Exchange with the default slots swaps white and black, at indices 3, 4 and 6; every other colour
// stays as it was.
const QList<TColor> kExchanged{0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x0000FF, 0x000000, 0x808080};
// Inversion takes each channel from 255, so 0x0000FF becomes 0xFFFF00 and 0x808080 becomes
// 0x7F7F7F.
const QList<TColor> kInverted{0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFFFF00, 0x000000, 0x7F7F7F};
// Each pure primary turns into 0x555555, that is 255 / 3 = 85 in every channel. White, black and
// grey already have equal channels and keep their values.
const QList<TColor> kGray{0x555555, 0x555555, 0x555555, 0xFFFFFF, 0x000000, 0x555555, 0xFFFFFF, 0x808080};
// Inverting and then graying gives 255 - 85 = 170, that is 0xAA, for the primaries. White and
// black swap, and grey becomes 0x7F7F7F.
const QList<TColor> kInvGray{0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0x000000, 0xFFFFFF, 0xAAAAAA, 0x000000, 0x7F7F7F};

} // namespace

class MainFormProcessingTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    // Writes the 4 x 2 fixture to small.bmp, opens it through the Open dialog, and requires that a
    // picture is now shown.
    void openSmall(TMainForm& form)
    {
        formtest::openThroughDialog(form, formtest::writeBitmap(dir_.filePath("small.bmp"), formtest::smallPicture()));
        QVERIFY(form.pictureShown());
    }

  private slots:
    void directCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<TColor>>("expected");
        QTest::newRow("exchange") << "ColorChange" << kExchanged;
        QTest::newRow("invert") << "ColorInv" << kInverted;
        QTest::newRow("grayscale") << "ColorGray" << kGray;
        QTest::newRow("invert and grayscale") << "ColorInvGray" << kInvGray;
    }

    // The command's output is compared pixel by pixel with the expected list. The picture must
    // still be 24-bit, the format label must keep its 24-bit text, and no error box may have been
    // raised.
    void directCommands()
    {
        QFETCH(QString, command);
        QFETCH(QList<TColor>, expected);
        TMainForm form({});
        openSmall(form);
        formtest::idle();
        form.findChild<QAction*>(command)->trigger();
        QCOMPARE(pixels(formtest::image(form)->bitmap()), expected);
        // Processing keeps the format, and the label is not refreshed.
        QCOMPARE(formtest::image(form)->bitmap().pixelFormat(), graphics::PixelFormat::Bit24);
        QCOMPARE(formtest::formatLabel(form)->text(), QStringLiteral("24bit : TrueColorビットマップ"));
        QVERIFY(formtest::shownErrors().isEmpty());
    }

    void runButtonRunsTheChosenMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QList<TColor>>("expected");
        // Without any mode entry triggered, the run button uses the exchange mode.
        QTest::newRow("none chosen") << QString() << tonsaxp::glyphOf(colour::Operation::Exchange) << kExchanged;
        QTest::newRow("exchange") << "modeChange" << tonsaxp::glyphOf(colour::Operation::Exchange) << kExchanged;
        QTest::newRow("invert") << "modeInv" << tonsaxp::glyphOf(colour::Operation::Invert) << kInverted;
        QTest::newRow("grayscale") << "modeGray" << tonsaxp::glyphOf(colour::Operation::Gray) << kGray;
        QTest::newRow("invert and grayscale") << "modeInvGray" << tonsaxp::glyphOf(colour::Operation::InvertGray) << kInvGray;
    }

    void runButtonRunsTheChosenMode()
    {
        QFETCH(QString, mode);
        QFETCH(int, glyph);
        QFETCH(QList<TColor>, expected);
        TMainForm form({});
        openSmall(form);
        if (!mode.isEmpty())
            form.findChild<QAction*>(mode)->trigger();
        // The chosen mode sets processMode, the form's current operation and the run action's icon
        // all together.
        QCOMPARE(tonsaxp::glyphOf(form.processMode()), glyph);
        QCOMPARE(form.currentOperation(), form.processMode());
        // The icons are compared as 16-pixel images, since two QIcon objects cannot be compared
        // directly.
        QCOMPARE(formtest::action(form, "ColorProcRun")->icon().pixmap(16).toImage(),
                 tonsaxp::makeImageList().at(glyph).pixmap(16).toImage());
        // Clicking the tool button itself, not just triggering the action, checks that the button
        // is wired to the run action.
        support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")->click();
        QCOMPARE(pixels(formtest::image(form)->bitmap()), expected);
    }

    // With no picture open, choosing a mode and running it must leave the picture empty and raise
    // no error box.
    void runButtonWithoutPictureDoesNothing()
    {
        TMainForm form({});
        form.findChild<QAction*>("modeInv")->trigger();
        formtest::action(form, "ColorProcRun")->trigger();
        QVERIFY(!form.pictureShown());
        QVERIFY(formtest::image(form)->bitmap().empty());
        QVERIFY(formtest::shownErrors().isEmpty());
    }

    void exchangeUsesTheSlotsAsTheyAreNow()
    {
        TMainForm form({});
        openSmall(form);
        // The slot colours use the same byte order as the fixture, so 0x0000FF is red. Exchange
        // then swaps red and blue: indices 0 and 5 become 0xFF0000 and index 2 becomes 0x0000FF,
        // while white and black stay as they are.
        formtest::colorPanel(form, 1)->setColor(0x0000FF); // red
        formtest::colorPanel(form, 2)->setColor(0xFF0000); // blue
        formtest::action(form, "ColorChange")->trigger();
        QCOMPARE(pixels(formtest::image(form)->bitmap()),
                 (QList<TColor>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF0000, 0xFFFFFF, 0x808080}));
    }

    void exchangeResolvesSystemColourSlots()
    {
        TMainForm form({});
        openSmall(form);
        const QPalette original = QGuiApplication::palette();
        QPalette palette = original;
        palette.setColor(QPalette::Active, QPalette::Button, QColor(0x80, 0x80, 0x80));
        QGuiApplication::setPalette(palette);
        // Slot 1 holds the system button-face colour, which resolves through the palette's active
        // Button colour, 0x808080. The exchange then swaps grey and green: (3, 1) turns green and
        // the green at (1, 0) turns grey.
        formtest::colorPanel(form, 1)->setColor(graphics::clBtnFace);
        formtest::colorPanel(form, 2)->setColor(0x00FF00);
        formtest::action(form, "ColorChange")->trigger();
        QCOMPARE(formtest::image(form)->bitmap().pixel(3, 1), TColor(0x00FF00));
        const TColor grey = formtest::image(form)->bitmap().pixel(1, 0);
        // The pixel is read before the palette is put back and compared only after, so this final
        // check cannot return while the changed palette is still set.
        QGuiApplication::setPalette(original);
        QCOMPARE(grey, TColor(0x808080));
    }

    void paletteFormatIsKeptAfterInvert()
    {
        TMainForm form({});
        // An 8-bit paletted file from the test corpus; after inversion it must still be 8-bit and
        // carry a palette equal to the one it had before.
        formtest::openThroughDialog(form, formtest::corpusFile("bmpsuite/g/pal8.bmp"));
        const auto palette = formtest::image(form)->bitmap().palette();
        formtest::action(form, "ColorInv")->trigger();
        QCOMPARE(formtest::image(form)->bitmap().pixelFormat(), graphics::PixelFormat::Bit8);
        QVERIFY(formtest::image(form)->bitmap().palette() == palette);
    }

    void choosingAModeCarriesItsCaptionAndHintToTheRunButton()
    {
        TMainForm form({});
        // Before any choice the run button has no tool tip.
        QCOMPARE(tonsaxp::splitHint(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")->hint()).shortPart,
                 QString());
        // Choosing grayscale copies the mode's caption to the run action and its hint to the run
        // button. The hint's long part, which itself contains a "|", also becomes the action's
        // status tip.
        form.findChild<QAction*>("modeGray")->trigger();
        QCOMPARE(formtest::action(form, "ColorProcRun")->text(), QStringLiteral("グレースケールモード"));
        const tonsaxp::HintParts parts =
            tonsaxp::splitHint(support::formPart<tonsaxp::HintToolButton>(form, "ToolButton7")->hint());
        QCOMPARE(parts.shortPart, QStringLiteral("グレースケールモード"));
        QCOMPARE(parts.longPart, QStringLiteral("画像をグレースケール|グレースケール(モノトーン)化する"));
        QCOMPARE(formtest::action(form, "ColorProcRun")->statusTip(), parts.longPart);
    }

    void processingLeavesPickModeAlone()
    {
        TMainForm form({});
        openSmall(form);
        formtest::idle();
        // Picking is started for slot 1, then an inversion runs; picking must still be on, for the
        // same slot.
        formtest::action(form, "ColorPick2")->trigger();
        formtest::action(form, "ColorInv")->trigger();
        QVERIFY(form.picking());
        QCOMPARE(form.pickSlot(), 1);
    }
};

TONSA_FORM_TEST_MAIN(MainFormProcessingTest)
#include "MainFormProcessingTest.moc"
