// SPDX-License-Identifier: GPL-2.0-or-later
// The colour-swap worker as the window runs it: results, stops at every point of
// its life, the availability of commands in each state, and closing mid-run.

#include "platform/widgets/ColorPanel.h"
#include "tests/mirel/MirelTestSupport.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QtTest>

using graphics::TColor;
using support::choose;
using support::filled;

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlack = graphics::clBlack;
constexpr TColor kWhite = graphics::clWhite;

// Returns the bitmap that the window's Image1 holds right now, so every check looks at what the
// window shows and not at the worker's own copy.
graphics::Bitmap shown(const mirel::TForm1& form)
{
    return form.Image1->picture().bitmap();
}

// Starts the swap through the ColorChange action, the way a user picks it. It then polls for up to
// 20 seconds until support::finished reports the run is over. QTRY keeps the event loop turning
// while it waits, so the steps the worker queues to the window can still be delivered.
void runAndWait(mirel::TForm1& form)
{
    choose(form.ColorChange);
    QTRY_VERIFY_WITH_TIMEOUT(support::finished(form), 20000);
}

// A black-and-white checker of w x h with one red pixel at (0, 0).
graphics::Bitmap checker(int w, int h)
{
    // Each cell's colour comes from the parity of x + y: (0, 0) is even and black, (1, 0) is
    // white, (1, 1) is black. The red pixel is written last, so it replaces the black at the
    // origin.
    graphics::Bitmap b(w, h, graphics::PixelFormat::Bit24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            graphics::setPixel(b, x, y, (x + y) % 2 ? kWhite : kBlack);
    // TColor keeps red in its low byte, which is why kRed is 0x0000FF. The icon test in
    // PictureTest compares a qRgba(255, 0, 0) pixel with the same value.
    graphics::setPixel(b, 0, 0, kRed);
    return b;
}

} // namespace

// Registers Bitmap as a metatype so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(graphics::Bitmap)

class WorkerTest : public QObject {
    Q_OBJECT

  private:
    // Collects the error messages the form would show. init empties it before every test function,
    // so a message from one test never fails another.
    support::ErrorBox errors_;

    // Checks the locked state. updateActions runs first so that each enabled flag reflects the
    // form's current state rather than its last refresh. QVERIFY2 reports the text of the first
    // action that is still enabled.
    static void onlyCancelAvailable(mirel::TForm1& form)
    {
        form.updateActions();
        QVERIFY(form.ChangeCancel->isEnabled());
        for (QAction* a : {form.FileOpen, form.ExitAp, form.FileSave, form.FileSaveAs, form.ColorSelect1,
                           form.ColorSelect2, form.ColorChange, form.Undo, form.Paste, form.Copy})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!form.Color1->isEnabled());
        QVERIFY(!form.Color2->isEnabled());
    }

    // Checks that everything is unlocked: the form is not working, cancel is disabled, and the
    // listed commands and both colour panels are usable again. No override cursor may be left on
    // Qt's cursor stack. FileSave and Paste are not part of this check.
    static void allBack(mirel::TForm1& form)
    {
        form.updateActions();
        QVERIFY(!form.working());
        QVERIFY(!form.ChangeCancel->isEnabled());
        for (QAction* a : {form.FileOpen, form.ExitAp, form.ColorSelect1, form.ColorSelect2, form.ColorChange,
                           form.Undo, form.Copy, form.FileSaveAs})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY(form.Color1->isEnabled());
        QVERIFY(form.Color2->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

  private slots:
    void init()
    {
        errors_ = {};
        errors_.install();
    }

    // The swap goes both ways: pixels of the first colour take the second, and pixels of the
    // second take the first. Other colours, such as the red pixel, stay as they are.
    void swaps_data()
    {
        QTest::addColumn<graphics::Bitmap>("before");
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("second");
        QTest::addColumn<graphics::Bitmap>("after");
        // The expected checker with black and white exchanged: even cells are white, odd cells are
        // black, and the red corner is kept.
        graphics::Bitmap swapped = filled(4, 3, kWhite);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                graphics::setPixel(swapped, x, y, (x + y) % 2 ? kBlack : kWhite);
        graphics::setPixel(swapped, 0, 0, kRed);
        // The unchanged result is built by drawing the checker onto a white bitmap of the same
        // size. It is the expected value for rows where nothing may change.
        graphics::Bitmap same = filled(4, 3, kWhite);
        graphics::draw(same, checker(4, 3), 0, 0);

        QTest::newRow("black and white") << checker(4, 3) << uint(kBlack) << uint(kWhite) << swapped;
        QTest::newRow("equal colours") << checker(4, 3) << uint(kBlack) << uint(kBlack) << same;
        QTest::newRow("colour absent") << checker(4, 3) << uint(kGreen) << uint(0x123456) << same;
        // An all-white picture swapped with black as the first colour turns entirely black. This
        // shows the second colour is replaced too, not only the first.
        QTest::newRow("only the second colour")
            << filled(3, 2, kWhite) << uint(kBlack) << uint(kWhite) << filled(3, 2, kBlack);
    }
    // The drawing area matches the picture size, so no margin appears. The input is Bit24, but the
    // published result must be in Device format. The run must raise no message and must leave
    // every command available.
    void swaps()
    {
        QFETCH(graphics::Bitmap, before);
        QFETCH(uint, first);
        QFETCH(uint, second);
        QFETCH(graphics::Bitmap, after);
        mirel::TForm1 form;
        support::show(form, before, before.width(), before.height());
        form.Color1->setColor(first);
        form.Color2->setColor(second);
        runAndWait(form);
        QCOMPARE(shown(form).pixelFormat(), graphics::PixelFormat::Device);
        QCOMPARE(shown(form), after);
        QVERIFY(errors_.messages.isEmpty());
        allBack(form);
    }

    // Swapping red and white turns the red corner white and the white cells red, and black is
    // untouched. A second identical run reverses this and gives back the white-backed original
    // built above.
    void twoRunsRestoreThePicture()
    {
        mirel::TForm1 form;
        support::show(form, checker(6, 5), 6, 5);
        graphics::Bitmap original = filled(6, 5, kWhite);
        graphics::draw(original, checker(6, 5), 0, 0);
        form.Color1->setColor(kRed);
        form.Color2->setColor(kWhite);
        runAndWait(form);
        QVERIFY(shown(form) != original);
        runAndWait(form);
        QCOMPARE(shown(form), original);
    }

    // A 2 x 2 picture in a 4 x 3 area gives a 4 x 3 working bitmap with white margins. Red and
    // green are absent, so the first run changes nothing. The second run swaps black and white:
    // the picture pixel (1, 1) turns white and the margin pixel (3, 2) turns black.
    void largerAreaGivesWhiteMarginsThatSwapToo()
    {
        mirel::TForm1 form;
        support::show(form, filled(2, 2, kBlack), 4, 3);
        form.Color1->setColor(kRed);
        form.Color2->setColor(kGreen);
        runAndWait(form);
        QCOMPARE(shown(form).width(), 4);
        QCOMPARE(shown(form).height(), 3);
        QCOMPARE(shown(form).pixel(1, 1), kBlack);
        QCOMPARE(shown(form).pixel(3, 0), kWhite);
        QCOMPARE(shown(form).pixel(0, 2), kWhite);

        form.Color1->setColor(kBlack);
        form.Color2->setColor(kWhite);
        runAndWait(form);
        QCOMPARE(shown(form).pixel(1, 1), kWhite);
        QCOMPARE(shown(form).pixel(3, 2), kBlack);
    }

    // With a 2 x 3 area, the 5 x 5 picture is cut to 2 x 3. Under the panels' starting colours,
    // the black pixel (1, 2) inside the cut comes out white.
    void smallerAreaCutsThePicture()
    {
        mirel::TForm1 form;
        support::show(form, filled(5, 5, kBlack), 2, 3);
        runAndWait(form);
        QCOMPARE(shown(form).width(), 2);
        QCOMPARE(shown(form).height(), 3);
        QCOMPARE(shown(form).pixel(1, 2), kWhite);
    }

    // An area of zero width still ends with a published result. The window reports a picture of
    // width 0.
    void zeroAreaPublishesAnEmptyResult()
    {
        mirel::TForm1 form;
        support::show(form, filled(3, 3, kBlack), 0, 3);
        runAndWait(form);
        QVERIFY(form.HasPicture());
        QCOMPARE(shown(form).width(), 0);
    }

    // The title pattern "Mirel -[name]" uses the application title that main sets. A run must keep
    // both the title and the image size.
    void runLeavesTheTitleAndArea()
    {
        mirel::TForm1 form;
        support::show(form, checker(4, 4), 4, 4);
        form.UpdateTitle(QStringLiteral("kept.bmp"));
        runAndWait(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Mirel -[kept.bmp]"));
        QCOMPARE(form.Image1->size(), QSize(4, 4));
    }

    // StepWatch calls the lambda with the number of each step the run takes. At step 2, the window
    // must be locked, working, and showing the busy cursor. A complete run takes four steps; a
    // stopped run takes three because publishing is skipped.
    void locksWhileRunningAndUnlocksAfter()
    {
        mirel::TForm1 form;
        support::show(form, checker(8, 8), 8, 8);
        form.UpdateTitle(QStringLiteral("a.bmp"));
        bool checked = false;
        support::StepWatch watch(&form, [&](int step) {
            if (step == 2) { // LockControls has run, CopyShownPicture is next
                onlyCancelAvailable(form);
                QVERIFY(form.working());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
                checked = true;
            }
        });
        runAndWait(form);
        QVERIFY(checked);
        QCOMPARE(watch.steps(), 4);
        allBack(form);
    }

    // Cancelling restores the cursor and clears working() at once, before the worker has finished.
    // After the worker ends, the cursor must still not be overridden.
    void cancelRestoresTheCursorAtOnce()
    {
        mirel::TForm1 form;
        support::show(form, checker(8, 8), 8, 8);
        form.ColorChangeExecute();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QVERIFY(form.working());
        form.ChangeCancelExecute();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!form.working());
        QTRY_VERIFY(support::finished(form));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Cancelling at step 2 leads into the Stopping state. working() is false and cancel is
    // disabled, while opening, colour choice and the panels stay locked. Save As and a new run are
    // available again. The picture must stay exactly as it was.
    void stopDuringThePassPublishesNothingAndUnlocks()
    {
        mirel::TForm1 form;
        const graphics::Bitmap before = checker(50, 40);
        support::show(form, before, 50, 40);
        form.UpdateTitle(QStringLiteral("a.bmp"));
        bool stopping = false;
        support::StepWatch watch(&form, [&](int step) {
            if (step != 2)
                return;
            // Esc while LockControls is done: the Stopping state.
            form.ChangeCancelExecute();
            form.updateActions();
            QVERIFY(!form.working());
            QVERIFY(!form.FileOpen->isEnabled());
            QVERIFY(!form.ColorSelect1->isEnabled());
            QVERIFY(!form.Color1->isEnabled());
            QVERIFY(!form.ChangeCancel->isEnabled());
            QVERIFY(form.FileSaveAs->isEnabled());
            QVERIFY(form.ColorChange->isEnabled());
            stopping = true;
        });
        choose(form.ColorChange);
        QTRY_VERIFY(support::finished(form));
        QVERIFY(stopping);
        QCOMPARE(watch.steps(), 3); // lock, copy, unlock: no publish
        QCOMPARE(shown(form), before);
        allBack(form);
    }

    // The cancel comes before the worker has locked anything. The run must still end with the
    // picture unchanged and the window unlocked.
    void stopBeforeTheWorkerStartsIsSeenAfterTheFirstRow()
    {
        mirel::TForm1 form;
        const graphics::Bitmap before = checker(10, 10);
        support::show(form, before, 10, 10);
        form.ColorChangeExecute();
        form.ChangeCancelExecute(); // before LockControls has even run
        QTRY_VERIFY(support::finished(form));
        QCOMPARE(shown(form), before);
        allBack(form);
    }

    // A cancel at step 3 comes after the last stop check, so the result is still published. With
    // the starting colours, the white 6 x 6 picture comes out black.
    void stopAfterTheLastCheckStillPublishes()
    {
        mirel::TForm1 form;
        support::show(form, filled(6, 6, kWhite), 6, 6);
        support::StepWatch watch(&form, [&](int step) {
            if (step == 3) // PublishResult is waiting: the last check is passed
                form.ChangeCancelExecute();
        });
        choose(form.ColorChange);
        QTRY_VERIFY(support::finished(form));
        QCOMPARE(watch.steps(), 4);
        QCOMPARE(shown(form), filled(6, 6, kBlack));
        allBack(form);
    }

    // QPointer turns null once the worker object is deleted, which is how the test sees that a run
    // has ended. After cancelling, ColorChangeExecute starts a second, distinct worker.
    void runStartedWhileTheCancelledOneStopsIsNotStoppedByIt()
    {
        mirel::TForm1 form;
        support::show(form, filled(6, 6, kWhite), 6, 6);
        form.ColorChangeExecute();
        QPointer<mirel::TColorChangeThread> cancelled = form.worker();
        form.ChangeCancelExecute();
        form.ColorChangeExecute(); // Stopping: the run command is available again
        QPointer<mirel::TColorChangeThread> second = form.worker();
        QVERIFY(second != cancelled);
        // The second run waits after copying the picture until the cancelled one
        // has taken all its steps, unlocking included.
        QSemaphore release;
        // With a direct connection, the lambda runs on the thread that emits CopyShownPicture. The
        // second worker therefore blocks on the semaphore, which starts with no resources. The
        // scope guard releases it if a QTRY check fails and returns early, so no thread is left
        // blocked.
        connect(second, &mirel::TColorChangeThread::CopyShownPicture, second, [&] { release.acquire(); },
                Qt::DirectConnection);
        const auto letGo = qScopeGuard([&] { release.release(); });
        // The cancelled run must end while the second is held. The second run must not have been
        // marked terminated by that cancel.
        QTRY_VERIFY(cancelled.isNull());
        QVERIFY(!second->Terminated());
        release.release();
        QTRY_VERIFY(support::finished(form));
        QCOMPARE(shown(form), filled(6, 6, kBlack));
        allBack(form);
    }

    void cancelledRunEndingAfterTheNextStartedLeavesTheWindowToIt()
    {
        mirel::TForm1 form;
        const graphics::Bitmap before = filled(6, 6, kWhite);
        support::show(form, before, 6, 6);
        form.ColorChangeExecute();
        QPointer<mirel::TColorChangeThread> cancelled = form.worker();
        form.ChangeCancelExecute();
        form.ColorChangeExecute();
        QPointer<mirel::TColorChangeThread> second = form.worker();
        // The cancelled run goes on past its copy only once the second run has
        // locked the window and copied the picture; the second then waits.
        QSemaphore secondCopied;
        QSemaphore releaseSecond;
        // The cancelled worker blocks at its copy until the second worker signals its own copy.
        // The second worker then blocks in turn, so the cancelled run always finishes while the
        // second still holds the window.
        connect(cancelled, &mirel::TColorChangeThread::CopyShownPicture, cancelled,
                [&] { secondCopied.acquire(); }, Qt::DirectConnection);
        connect(second, &mirel::TColorChangeThread::CopyShownPicture, second,
                [&] {
                    secondCopied.release();
                    releaseSecond.acquire();
                },
                Qt::DirectConnection);
        // Releases both semaphores if a check returns early, so neither worker stays blocked.
        // Extra releases after a normal run are not taken by anyone.
        const auto letGo = qScopeGuard([&] {
            secondCopied.release();
            releaseSecond.release();
        });
        QTRY_VERIFY(cancelled.isNull());
        // The second run still holds the window: its commands stay locked.
        form.updateActions();
        QVERIFY(form.working());
        QVERIFY(!form.FileOpen->isEnabled());
        QVERIFY(!form.ColorChange->isEnabled());
        QVERIFY(form.ChangeCancel->isEnabled());
        QCOMPARE(shown(form), before);
        releaseSecond.release();
        QTRY_VERIFY(support::finished(form));
        QCOMPARE(shown(form), filled(6, 6, kBlack));
        allBack(form);
    }

    // A 40000 x 40000 area means a working bitmap of 1.6 billion pixels, which cannot be
    // allocated. QTRY is needed because the message arrives only after unlocking. The shown
    // picture must stay the original 2 x 2.
    void failureInsideARunIsReportedAfterUnlocking()
    {
        mirel::TForm1 form;
        support::show(form, filled(2, 2, kBlack), 2, 2);
        form.Image1->setFixedSize(40000, 40000); // no memory for such a working bitmap
        runAndWait(form);
        QTRY_COMPARE(errors_.messages, QStringList{"メモリが不足しています."});
        QCOMPARE(shown(form), filled(2, 2, kBlack));
        allBack(form);
    }

    // The 3000 x 2000 picture keeps the worker busy. qWait(5) gives it time to start before the
    // window is closed and deleted. The worker object must still go away, and the cursor must be
    // restored.
    void closingDuringARunDoesNotCrash()
    {
        auto* form = new mirel::TForm1;
        support::show(*form, filled(3000, 2000, kWhite), 3000, 2000);
        form->show();
        form->ColorChangeExecute();
        QTest::qWait(5);
        QPointer<mirel::TColorChangeThread> worker = form->worker();
        form->close();
        delete form;
        QTRY_VERIFY(worker.isNull());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The same check, with the form deleted directly rather than closed first.
    void destroyingWithoutClosingDuringARunDoesNotCrash()
    {
        auto* form = new mirel::TForm1;
        support::show(*form, filled(2000, 2000, kWhite), 2000, 2000);
        form->ColorChangeExecute();
        QPointer<mirel::TColorChangeThread> worker = form->worker();
        delete form;
        QTRY_VERIFY(worker.isNull());
    }
};

// An explicit main replaces QTEST_MAIN so the application title can be set to "Mirel", which
// runLeavesTheTitleAndArea expects in the window title. argv is passed on, so command-line options
// still select test functions.
int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Mirel"));
    WorkerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WorkerTest.moc"
