// SPDX-License-Identifier: GPL-2.0-or-later
// How fast Mirel's worker exchanges two colours, and how soon a cancel gives the
// window back. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/mirel/bench_mirel_swap
// Targets: the pixel pass over a 6000 x 4000 picture under 150 ms; from cancel
// to the commands being unlocked, about one row's time (the row itself takes
// microseconds, so what remains is the hand-over to the GUI thread).

#include "engine/colour/ProcessBitmap.h"
#include "mirel/ColorChangeThread.h"
#include "mirel/Form1.h"
#include "mirel/ImageControl.h"
#include "platform/qt/Application.h"

#include <QAction>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr graphics::TColor kFirst = 0x0000FF;
constexpr graphics::TColor kSecond = 0x00FFFFFF;

// Stripes of the two colours and a third, so a third of the pixels match each
// colour and the rest are read and left.
graphics::Bitmap largePicture()
{
    graphics::Bitmap b(kWidth, kHeight, graphics::PixelFormat::Device);
    const std::uint8_t colours[3][3] = {{0x00, 0x00, 0xFF}, {0xFF, 0xFF, 0xFF}, {0x40, 0x80, 0x20}};
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = b.row(y).data();
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = colours[(x + y) % 3][c];
    }
    return b;
}

const colour::Rule kSwap = colour::windowRule(colour::Operation::Exchange, kFirst, kSecond);

// The pass as the worker runs it, asking for a stop after every row.
void BM_SwapPass(benchmark::State& state)
{
    graphics::Bitmap b = largePicture();
    for (auto _ : state) {
        colour::processBitmap(b, kSwap, {false, [] { return false; }});
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_SwapPass)->Unit(benchmark::kMillisecond);

// One row: how long a stop can wait.
void BM_SwapOneRow(benchmark::State& state)
{
    graphics::Bitmap b = largePicture();
    for (auto _ : state) {
        colour::processBitmap(b, kSwap, {false, [] { return true; }}); // stops after the first row
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_SwapOneRow)->Unit(benchmark::kMicrosecond);

// Counts the worker's hand-overs to the GUI thread.
class Steps : public QObject {
  public:
    int count = 0;
    std::chrono::steady_clock::time_point last;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall) {
            ++count;
            last = std::chrono::steady_clock::now();
        }
        return false;
    }
};

// Sleeps in the event loop until done; the worker's hand-overs wake it.
void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A whole run through the window: lock, copy, pass, publish, unlock.
void BM_WholeRun(benchmark::State& state)
{
    mirel::TForm1 form;
    form.Image1->setPicture(largePicture());
    form.Image1->setArea(kWidth, kHeight);
    for (auto _ : state) {
        form.ColorChangeExecute();
        waitUntil([&] { return form.worker() == nullptr || form.worker()->isFinished(); });
        waitUntil([&] { return form.FileOpen->isEnabled(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// From Esc during the pixel pass to the commands being back.
void BM_CancelToUnlock(benchmark::State& state)
{
    mirel::TForm1 form;
    form.Image1->setPicture(largePicture());
    form.Image1->setArea(kWidth, kHeight);
    Steps steps;
    form.installEventFilter(&steps);
    double handOver = 0; // cancel to the arrival of UnlockControls on the GUI thread
    for (auto _ : state) {
        steps.count = 0;
        form.ColorChangeExecute();
        waitUntil([&] { return steps.count >= 2; }); // CopyShownPicture handed over
        QCoreApplication::processEvents();
        QThread::msleep(20); // well inside the pass
        const auto start = std::chrono::steady_clock::now();
        form.ChangeCancelExecute();
        waitUntil([&] { return form.FileOpen->isEnabled(); });
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        handOver += std::chrono::duration<double, std::micro>(steps.last - start).count();
        waitUntil([&] { return form.worker() == nullptr || form.worker()->isFinished(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (steps.count != 3)
            state.SkipWithError("the run was not cancelled during its pass");
    }
    form.removeEventFilter(&steps);
    state.counters["to_unlock_request_us"] = handOver / double(state.iterations());
}
BENCHMARK(BM_CancelToUnlock)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
