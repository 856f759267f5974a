// SPDX-License-Identifier: GPL-2.0-or-later
// The result log window: its layout, the three line styles read back from the
// text view, and how it closes.

#include "BatchTestSupport.h"
#include "ModalDriver.h"

#include "tonsaxp/ResultForm.h"
#include "engine/batch/BatchLog.h"

#include <QApplication>
#include <QStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <cmath>

using namespace batchtest;
using tonsaxp::TResultForm;

namespace {

// The heading is the log's first line whether or not the window has been shown; lineStyles finds
// it without any show().
const QString kHeading = QStringLiteral("Tonsa for XP 連続処理の結果");

// Colours no style could hit by accident.
const QColor kButtonText(0x10, 0x20, 0x30);
// Notice and error lines take their text and background from the tooltip roles, so the tests give
// those roles known values too.
const QColor kInfoText(0x40, 0x50, 0x60);
const QColor kInfoBack(0x70, 0x80, 0x90);

// The palette starts from the style's standard palette, so no colour set by an earlier test
// carries over. ButtonText supplies the colour of plain lines. The palette is set for the whole
// application, so forms built afterwards see it.
void setKnownPalette(const QColor& buttonText)
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::ButtonText, buttonText);
    p.setColor(QPalette::ToolTipText, kInfoText);
    p.setColor(QPalette::ToolTipBase, kInfoBack);
    QApplication::setPalette(p);
}

enum class Style { Plain, Notice, Error };

void add(TResultForm& form, Style style, const QString& text)
{
    switch (style) {
    case Style::Plain:
        form.AddPlainLine(text);
        break;
    case Style::Notice:
        form.AddNoticeLine(text);
        break;
    case Style::Error:
        form.AddErrorLine(text);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Style)

class ResultFormTest : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test function, so the palette is reset after
    // coloursAreTakenWhenALineIsAppended changes it.
    void init() { setKnownPalette(kButtonText); }

    // The window has a fixed size, since its minimum equals its maximum, and it has neither a
    // close button nor a system menu. The 428 by 288 window leaves 41 pixels under the 247-high
    // view, and the OK button fills 256 to 281 of that strip. The button's centre, 176 + 75 / 2 =
    // 213.5, sits about halfway across 428.
    void layoutOfTheWindow()
    {
        QWidget owner;
        TResultForm form(&owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("連続処理結果"));
        QCOMPARE(form.size(), QSize(428, 288));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.parentWidget(), &owner);
        QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(form.Button1->geometry(), QRect(176, 256, 75, 25));
        QVERIFY(form.Button1->isDefault());
        QCOMPARE(form.RichEdit1->geometry(), QRect(0, 0, 428, 247));
        QVERIFY(form.RichEdit1->isReadOnly());
        QCOMPARE(form.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
        // The view is painted in the Button colour, so it matches the window face rather than a
        // normal text field.
        QCOMPARE(form.RichEdit1->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        QCOMPARE(form.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form.font().pixelSize(), 11);
        // Made invisible; the fade brings it up once shown.
        QVERIFY(form.AlphaBlend());
        QCOMPARE(form.AlphaBlendValue(), 0);
        QVERIFY(form.isFadeInEnabled());
    }

    // An invalid QColor from readLog means the heading sets no colour of its own, and so it keeps
    // the view's default format.
    void shownWithoutLinesItHoldsTheHeadingAlone()
    {
        TResultForm form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto lines = readLog(*form.RichEdit1);
        QCOMPARE(textsOf(lines), QStringList{kHeading});
        // The heading keeps the view's own format.
        QVERIFY(!lines[0].foreground.isValid());
        QVERIFY(!lines[0].background.isValid());
        QVERIFY(!lines[0].bold);
        // After show, focus starts on OK.
        QCOMPARE(form.focusWidget(), form.Button1);
    }

    // A plain line takes ButtonText and sets no background. Notice and error lines both take the
    // tooltip pair, and an error line is bold as well.
    void lineStyles_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");
        QTest::newRow("plain") << Style::Plain << kButtonText << QColor() << false;
        QTest::newRow("notice") << Style::Notice << kInfoText << kInfoBack << false;
        QTest::newRow("error") << Style::Error << kInfoText << kInfoBack << true;
    }

    // Every style adds the same text, tab included, so the rows differ only in format, and the tab
    // is kept in the stored text.
    void lineStyles()
    {
        QFETCH(Style, style);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(bool, bold);
        TResultForm form(nullptr);
        add(form, style, QStringLiteral("処理しました:\t表.bmp"));
        const auto lines = readLog(*form.RichEdit1);
        QCOMPARE(textsOf(lines), (QStringList{kHeading, QStringLiteral("処理しました:\t表.bmp")}));
        QCOMPARE(lines[1].foreground, foreground);
        QCOMPARE(lines[1].background, background);
        QCOMPARE(lines[1].bold, bold);
    }

    // After a bold error line, the next plain line is neither bold nor given a background. Each
    // append therefore starts from a fresh format instead of inheriting the previous line's.
    void stylesDoNotRunOnIntoLaterLines()
    {
        TResultForm form(nullptr);
        form.AddErrorLine(QStringLiteral("e"));
        form.AddPlainLine(QStringLiteral("p"));
        form.AddNoticeLine(QStringLiteral("n"));
        const auto lines = readLog(*form.RichEdit1);
        QCOMPARE(textsOf(lines), (QStringList{kHeading, "e", "p", "n"}));
        QVERIFY(lines[1].bold);
        QVERIFY(!lines[2].bold);
        QVERIFY(!lines[2].background.isValid());
        QVERIFY(!lines[3].bold);
    }

    // The palette is read at the moment each line is appended. The line added before the change
    // keeps the old ButtonText, and only the later line gets the new colour.
    void coloursAreTakenWhenALineIsAppended()
    {
        TResultForm form(nullptr);
        form.AddPlainLine(QStringLiteral("before"));
        const QColor changed(0xAA, 0x11, 0x22);
        setKnownPalette(changed);
        form.AddPlainLine(QStringLiteral("after"));
        const auto lines = readLog(*form.RichEdit1);
        QCOMPARE(lines[1].foreground, kButtonText);
        QCOMPARE(lines[2].foreground, changed);
    }

    // With 300 extra characters the line stays one layout line, and the horizontal scroll bar gets
    // a range above 0 that can be scrolled to its end.
    void longLinesAreNotWrapped()
    {
        TResultForm form(nullptr);
        const QString longLine = QStringLiteral("処理しました:\t") + QString(300, QLatin1Char('x')) + ".bmp";
        form.AddPlainLine(longLine);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QTextBlock block = form.RichEdit1->document()->lastBlock();
        QCOMPARE(block.text(), longLine);
        QCOMPARE(block.layout()->lineCount(), 1);
        QScrollBar* bar = form.RichEdit1->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Starting from the second block skips the heading. The x position just after the tab must be
    // an exact multiple of tabStopDistance; in "a\tb", for example, "b" must start on a tab stop.
    void tabsAlignToTheViewsTabStops()
    {
        TResultForm form(nullptr);
        form.AddPlainLine(QStringLiteral("a\tb"));
        form.AddPlainLine(QStringLiteral("フォルダ:\t/x/"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const qreal stop = form.RichEdit1->tabStopDistance();
        QVERIFY(stop > 0);
        for (QTextBlock block = form.RichEdit1->document()->begin().next(); block.isValid(); block = block.next()) {
            const int afterTab = static_cast<int>(block.text().indexOf(QLatin1Char('\t'))) + 1;
            const qreal x = block.layout()->lineAt(0).cursorToX(afterTab);
            QVERIFY2(x > 0, qPrintable(block.text()));
            QCOMPARE(std::fmod(x, stop), 0.0);
        }
    }

    // The view is read-only: typing, Backspace, Delete and Ctrl+V all leave the text as the
    // heading plus the added line.
    void typingChangesNothing()
    {
        TResultForm form(nullptr);
        form.AddPlainLine(QStringLiteral("line"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RichEdit1->setFocus();
        QTest::keyClicks(form.RichEdit1, QStringLiteral("abc"));
        QTest::keyClick(form.RichEdit1, Qt::Key_Backspace);
        QTest::keyClick(form.RichEdit1, Qt::Key_Delete);
        QTest::keyClick(form.RichEdit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.RichEdit1->toPlainText(), kHeading + QStringLiteral("\nline"));
    }

    // The second row moves focus into the log first, so Enter must close the window even when the
    // view, not the default button, holds focus.
    void enterCloses_data()
    {
        QTest::addColumn<bool>("clickIntoLog");
        QTest::newRow("focus on OK") << false;
        QTest::newRow("after clicking into the log") << true;
    }

    void enterCloses()
    {
        QFETCH(bool, clickIntoLog);
        TResultForm form(nullptr);
        form.AddPlainLine(QStringLiteral("line"));
        ModalDriver driver;
        driver.expect([&](QWidget*) {
            if (clickIntoLog) {
                // The click at (20, 8) lands in the view's first line, which moves focus into the
                // view.
                QTest::mouseClick(form.RichEdit1->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
                QCOMPARE(QApplication::focusWidget(), form.RichEdit1);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        driver.start();
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(driver.done());
        // The fade-out ran to the end before the window went.
        QCOMPARE(form.AlphaBlendValue(), 0);
        QVERIFY(!form.isFadeInEnabled());
    }

    // Visibility is read inside the action while exec is still running. Clicking OK then ends
    // exec, so the test finishes even though Escape left the window open.
    void escapeDoesNotClose()
    {
        TResultForm form(nullptr);
        bool stillOpen = false;
        ModalDriver driver;
        driver.expect([&](QWidget*) {
            QTest::keyClick(form.Button1, Qt::Key_Escape);
            stillOpen = form.isVisible();
            form.Button1->click();
        });
        driver.start();
        form.exec();
        QVERIFY(stillOpen);
    }

    // The fade-in ends by turning AlphaBlend off at full opacity, 255. The test allows up to 5
    // seconds for that.
    void fadesInWhenShown()
    {
        TResultForm form(nullptr);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.AlphaBlend(), 5000);
        QCOMPARE(form.AlphaBlendValue(), 255);
    }
};

QTEST_MAIN(ResultFormTest)
#include "ResultFormTest.moc"
