// SPDX-License-Identifier: GPL-2.0-or-later
// The confirmation box of a batch run, driven by keys and clicks, and a whole
// run through the real box and log window.

#include "BatchTestSupport.h"
#include "ModalDriver.h"

#include "engine/graphics/BmpCodec.h"
#include "tonsaxp/BatchRun.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/ResultForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace batchtest;
using batch::BatchAnswer;
using tonsaxp::ConfirmBox;

// Registering the answer type lets the data rows below carry it through QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(batch::BatchAnswer)

namespace {

// The question uses "\n\r" between its two lines, but looksAsAWarning finds a label holding the
// text with "\n" alone, so the box drops the carriage return before showing it.
const QString kQuestion = QStringLiteral("現在の設定で画像処理し、上書きします.\n\r表.bmp");

// Each way a test can answer the box; answers_data pairs each one with the answer askConfirmation
// must return.
enum class Act { ClickYes, ClickNo, ClickAbort, ClickYesToAll, Enter, Escape, Close };

// Clicks find their button through box->button(answer), so they do not depend on where the buttons
// sit. Keys go to whatever widget has focus when the box comes up, so Enter and Escape test the
// box's own default and cancel handling.
void perform(ConfirmBox* box, Act act)
{
    switch (act) {
    case Act::ClickYes:
        QTest::mouseClick(box->button(batch::BatchAnswer::Yes), Qt::LeftButton);
        break;
    case Act::ClickNo:
        QTest::mouseClick(box->button(batch::BatchAnswer::No), Qt::LeftButton);
        break;
    case Act::ClickAbort:
        QTest::mouseClick(box->button(batch::BatchAnswer::Abort), Qt::LeftButton);
        break;
    case Act::ClickYesToAll:
        QTest::mouseClick(box->button(batch::BatchAnswer::YesToAll), Qt::LeftButton);
        break;
    case Act::Enter:
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        break;
    case Act::Escape:
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        break;
    // Closing the box through close() stands for dismissing it from the frame, which answers_data
    // expects as Closed rather than No.
    case Act::Close:
        box->close();
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Act)

class ConfirmBoxTest : public QObject {
    Q_OBJECT

private slots:
    // In the first row the box is 300 wide on a 1280 screen, so x = (1280 - 300) / 2 = 490, and
    // the top of 450 is kept as y. A top of 0 stays 0, so only a negative top centres vertically:
    // (900 - 120) / 2 = 390. On the second screen x = 1280 + (1024 - 200) / 2 = 1692. A top of
    // 2000 on a 600-high screen is kept and not clamped, with x = (800 - 200) / 2 = 300.
    void position_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("top given") << QSize(300, 120) << QRect(0, 0, 1280, 900) << 450 << QPoint(490, 450);
        QTest::newRow("top zero stays") << QSize(300, 120) << QRect(0, 0, 1280, 900) << 0 << QPoint(490, 0);
        QTest::newRow("negative: centred both ways") << QSize(300, 120) << QRect(0, 0, 1280, 900) << -1
                                                     << QPoint(490, 390);
        QTest::newRow("second screen") << QSize(200, 100) << QRect(1280, 0, 1024, 768) << 10 << QPoint(1692, 10);
        QTest::newRow("below the screen is kept") << QSize(200, 100) << QRect(0, 0, 800, 600) << 2000
                                                  << QPoint(300, 2000);
    }

    // The position is computed as a pure function, with no window shown.
    void position()
    {
        QFETCH(QSize, box);
        QFETCH(QRect, screen);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        QCOMPARE(tonsaxp::confirmBoxPosition(box, screen, top), expected);
    }

    void looksAsAWarning()
    {
        ConfirmBox box(nullptr, kQuestion);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("警告"));
        QStringList captions;
        auto buttons = box.findChildren<QPushButton*>();
        // findChildren does not return the buttons in the order they appear on screen, so they are
        // sorted by x to compare the captions from left to right.
        std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        for (QPushButton* b : buttons) {
            captions << b->text();
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                                        QStringLiteral("中止(&A)"), QStringLiteral("すべてはい(&A)")}));
        QStringList texts;
        for (QLabel* l : box.findChildren<QLabel*>()) {
            texts << l->text();
        }
        QVERIFY(texts.contains(QStringLiteral("現在の設定で画像処理し、上書きします.\n表.bmp")));
    }

    void answers_data()
    {
        QTest::addColumn<Act>("act");
        QTest::addColumn<batch::BatchAnswer>("expected");
        QTest::newRow("yes") << Act::ClickYes << batch::BatchAnswer::Yes;
        QTest::newRow("no") << Act::ClickNo << batch::BatchAnswer::No;
        QTest::newRow("abort") << Act::ClickAbort << batch::BatchAnswer::Abort;
        QTest::newRow("yes to all") << Act::ClickYesToAll << batch::BatchAnswer::YesToAll;
        QTest::newRow("enter") << Act::Enter << batch::BatchAnswer::Yes;
        QTest::newRow("escape") << Act::Escape << batch::BatchAnswer::No;
        QTest::newRow("closed") << Act::Close << batch::BatchAnswer::Closed;
    }

    // askConfirmation blocks in the box's modal loop, so the driver answers from its timer while
    // the call waits. The position is then checked against confirmBoxPosition for the owner's
    // screen and the same top of 250.
    void answers()
    {
        QFETCH(Act, act);
        QFETCH(batch::BatchAnswer, expected);
        QWidget owner;
        owner.setGeometry(100, 100, 400, 300);
        QPoint shownAt;
        QSize shownSize;
        ModalDriver driver;
        driver.expect([&](QWidget* modal) {
            auto* box = qobject_cast<ConfirmBox*>(modal);
            QVERIFY(box != nullptr);
            // The frame geometry is taken inside the action because the box no longer exists once
            // askConfirmation returns.
            shownAt = box->frameGeometry().topLeft();
            shownSize = box->frameGeometry().size();
            perform(box, act);
        });
        driver.start();
        QCOMPARE(tonsaxp::askConfirmation(&owner, kQuestion, 250), expected);
        QVERIFY(driver.done());
        QCOMPARE(shownAt, tonsaxp::confirmBoxPosition(shownSize, owner.screen()->geometry(), 250));
    }

    // No Script dialogs are passed, so RunBatch uses the real confirmation box and log window. The
    // driver meets three modal windows in turn: Enter answers Yes for a.bmp, Escape answers No for
    // b.bmp, and then the log window opens.
    void runThroughTheRealWindows()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.bmp";
        const QString b = dir.path() + "/b.bmp";
        const auto original = graphics::encodeBmp(samplePicture(1));
        writeBytes(a, original);
        writeBytes(b, original);
        FakeHost host;
        host.owner.setGeometry(50, 60, 500, 400);
        host.owner.show();
        QStringList logText;

        ModalDriver driver;
        driver.expect([](QWidget* m) { perform(qobject_cast<ConfirmBox*>(m), Act::Enter); });
        driver.expect([](QWidget* m) { perform(qobject_cast<ConfirmBox*>(m), Act::Escape); });
        driver.expect([&](QWidget* m) {
            auto* log = qobject_cast<tonsaxp::TResultForm*>(m);
            QVERIFY(log != nullptr);
            QCOMPARE(log->parentWidget(), &host.owner);
            // The log is read while its window is still open, because the window is released after
            // it closes.
            logText = textsOf(readLog(*log->RichEdit1));
            QTest::keyClick(log->Button1, Qt::Key_Return);
        });
        driver.start();
        tonsaxp::RunBatch(host, {a, b});

        QVERIFY(driver.done());
        // Only the file answered Yes changes; b.bmp keeps its original bytes.
        QCOMPARE(readBytes(a), processedBytes(original, host.mode));
        QCOMPARE(readBytes(b), original);
        // Only the number of lines is checked here, not their wording.
        QCOMPARE(logText.size(), 3);
        // Posted deferred deletions are delivered first, so a log window released that way no
        // longer shows up as a child of the owner.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(host.owner.findChildren<tonsaxp::TResultForm*>().isEmpty());
    }
};

QTEST_MAIN(ConfirmBoxTest)
#include "ConfirmBoxTest.moc"
