// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/FadingDialog.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// A fading dialog as a derived window makes it: creation ends by enabling the
// fade-in. Each repaint records the opacity it was painted at.
class Probe : public platform::FadingDialog {
  public:
    // FadeInEnabled is set after the base constructor, as a derived window's creation does; with
    // false, timer ticks leave the opacity alone.
    explicit Probe(bool fadeIn = true) : platform::FadingDialog(nullptr)
    {
        resize(120, 80);
        FadeInEnabled = fadeIn;
    }

    // The opacity at each repaint; tests clear it just before the step they measure.
    std::vector<int> painted;

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The value is recorded before the base class paints, so it is the opacity this frame is
        // drawn at.
        painted.push_back(AlphaBlendValue());
        platform::FadingDialog::paintEvent(event);
    }
};

// The state right after one tick: opacity value, whether blending is on and whether the timer
// still runs.
struct Tick {
    int value;
    bool alphaBlend;
    bool timerOn;
    bool operator==(const Tick&) const = default;
};

// Records the state after each tick of Timer1 (connected after the dialog's own handler).
std::vector<Tick>* recordTicks(Probe& probe, std::vector<Tick>& ticks)
{
    // This is connected after the constructor, so it runs after the dialog's own timeout handler
    // and sees the result of that tick.
    QObject::connect(probe.Timer1, &QTimer::timeout, &probe, [&probe, &ticks] {
        ticks.push_back({probe.AlphaBlendValue(), probe.AlphaBlend(), probe.Timer1->isActive()});
    });
    return &ticks;
}

// From 255, steps of 20 give 235, 215, down to 15, then 0: thirteen values in all.
std::vector<int> fadeOutFrom255()
{
    std::vector<int> values;
    for (int v = 235; v > 0; v -= 20)
        values.push_back(v);
    values.push_back(0);
    return values;
}

bool fadedIn(const Probe& probe)
{
    // The fade-in counts as finished only once blending is off and the timer has stopped.
    return !probe.AlphaBlend() && !probe.Timer1->isActive();
}

} // namespace

class FadingDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void startsInvisibleWithTheTimerOff()
    {
        Probe probe;
        QVERIFY(probe.AlphaBlend());
        QCOMPARE(probe.AlphaBlendValue(), 0);
        // Value 0 shows as window opacity 0.0.
        QCOMPARE(probe.windowOpacity(), 0.0);
        QVERIFY(!probe.Timer1->isActive());
        QCOMPARE(probe.Timer1->interval(), 10);
        QCOMPARE(probe.Color(), graphics::clBtnFace);
    }

    // There are 25 ticks from 10 to 250, one more to 255, and a final tick that switches blending
    // off and stops the timer at 255.
    void fadeInRisesBy10To255ThenSwitchesBlendingOff()
    {
        Probe probe;
        std::vector<Tick> ticks;
        recordTicks(probe, ticks);
        probe.show();
        QVERIFY(probe.Timer1->isActive());
        // The wait allows far more than the 27 ticks of 10 ms each, for slow or loaded machines.
        QTRY_VERIFY_WITH_TIMEOUT(fadedIn(probe), 10000);

        std::vector<Tick> expected;
        for (int v = 10; v <= 250; v += 10)
            expected.push_back({v, true, true});
        expected.push_back({255, true, true}); // 250 steps to 255, not 260
        expected.push_back({255, false, false});
        QCOMPARE(ticks, expected);
        QCOMPARE(probe.windowOpacity(), 1.0);
    }

    void tickWithoutFadeInEnabledChangesNothing()
    {
        Probe probe(false);
        std::vector<Tick> ticks;
        recordTicks(probe, ticks);
        probe.show();
        // After at least three ticks, every one has left the value at 0 with the timer still
        // running.
        QTRY_VERIFY(ticks.size() >= 3);
        for (const Tick& tick : ticks)
            QCOMPARE(tick, (Tick{0, true, true}));
    }

    // Hiding before any tick takes no fade-out step at all: nothing is repainted, and the value
    // stays at 0.
    void hidingBeforeTheFirstTickTakesNoStep()
    {
        Probe probe;
        probe.show();
        probe.painted.clear();
        probe.hide();
        QVERIFY(!probe.isFadeInEnabled());
        QVERIFY(!probe.Timer1->isActive());
        QVERIFY(probe.AlphaBlend());
        QCOMPARE(probe.AlphaBlendValue(), 0);
        QVERIFY(probe.painted.empty());
    }

    void hidingMidFadeInAt40StepsTo20And0()
    {
        Probe probe;
        // Because this runs after the dialog's handler, hiding happens once a tick has reached 40,
        // and the fade-out then paints 20 and 0.
        QObject::connect(probe.Timer1, &QTimer::timeout, &probe, [&probe] {
            if (probe.AlphaBlendValue() == 40) {
                probe.painted.clear();
                probe.hide();
            }
        });
        probe.show();
        QTRY_VERIFY_WITH_TIMEOUT(!probe.isVisible(), 10000);
        QCOMPARE(probe.painted, (std::vector<int>{20, 0}));
        QVERIFY(probe.AlphaBlend());
        QCOMPARE(probe.AlphaBlendValue(), 0);
        QCOMPARE(probe.windowOpacity(), 0.0);
    }

    void hidingAfterTheFadeInTakes13StepsTo0()
    {
        Probe probe;
        probe.show();
        QTRY_VERIFY_WITH_TIMEOUT(fadedIn(probe), 10000);
        probe.painted.clear();
        probe.hide();
        // The fade-out runs inside hide(), so all its paints are recorded by the time it returns.
        QCOMPARE(probe.painted, fadeOutFrom255()); // 15 ends at 0, not -5
        QVERIFY(!probe.isFadeInEnabled());
        QVERIFY(!probe.Timer1->isActive());
        QVERIFY(probe.AlphaBlend());
        QCOMPARE(probe.AlphaBlendValue(), 0);
    }

    void aTickAfterHidingChangesNothing()
    {
        Probe probe;
        probe.show();
        // The test waits until the fade-in is well under way, so hiding has something to undo.
        QTRY_VERIFY(probe.AlphaBlendValue() >= 30);
        probe.hide();
        // Emitting timeout directly stands for a tick queued before the hide; it must not restart
        // the fade-in.
        emit probe.Timer1->timeout({}); // a tick already on its way
        QCOMPARE(probe.AlphaBlendValue(), 0);
        QVERIFY(probe.AlphaBlend());
        QVERIFY(!probe.Timer1->isActive());
    }

    void closingAModalShowingFadesOutBeforeItReturns()
    {
        Probe probe;
        QTimer closer;
        // The closer polls every 5 ms and accepts only once the fade-in is done, so the whole
        // fade-out from 255 is measured.
        QObject::connect(&closer, &QTimer::timeout, &probe, [&probe] {
            if (fadedIn(probe)) {
                probe.painted.clear();
                probe.accept();
            }
        });
        closer.start(5);
        // exec() returns only after the fade-out has painted every step.
        QCOMPARE(probe.exec(), int(QDialog::Accepted));
        QCOMPARE(probe.painted, fadeOutFrom255());
        QVERIFY(!probe.isVisible());
    }

    void escapeDoesNotClose()
    {
        Probe probe;
        probe.show();
        // A QDialog normally rejects on Escape; this dialog stays open.
        QTest::keyClick(&probe, Qt::Key_Escape);
        QVERIFY(probe.isVisible());
        probe.hide();
    }
};

// QTEST_MAIN creates the application object that widgets need.
QTEST_MAIN(FadingDialogTest)
#include "FadingDialogTest.moc"
