// SPDX-License-Identifier: GPL-2.0-or-later
// How long the main window takes to open and show a large picture, and to run
// each command on it. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/gui/bench_tonsaxp_window
// Targets on this machine: open and show a 6000 x 4000 24-bit bitmap under
// 300 ms; each command on it under 100 ms.

#include "engine/graphics/BmpCodec.h"
#include "platform/qt/Application.h"
#include "platform/qt/BitmapImage.h"
#include "tonsaxp/MainForm.h"
#include "tonsaxp/PictureView.h"
#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/Operation.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The picture's size in pixels; at three bytes a pixel the rows come to 6000 * 4000 * 3 =
// 72,000,000 bytes, the amount every command here works over.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Shared by every benchmark through the pointer below. Members are destroyed in reverse order, so
// the form goes first and the directory that holds the picture and the saved copy goes last.
struct Setup {
    QTemporaryDir dir;
    QString picture;
    std::unique_ptr<tonsaxp::TMainForm> form;
};

// Null until main has built the window and written the picture. Every benchmark dereferences it
// without a check, so none may run outside main's RunSpecifiedBenchmarks call.
Setup* setup = nullptr;

// A picture with every byte different from its neighbours, so no command
// meets a trivially uniform input.
QString writeLargePicture(const QTemporaryDir& dir)
{
    // Byte i of row y is (7i + 13y) mod 256; for example, row 0 begins 0, 7, 14 and row 1 begins
    // 13, 20, 27.
    graphics::Bitmap bitmap(kWidth, kHeight, graphics::PixelFormat::Bit24);
    for (int y = 0; y < kHeight; ++y) {
        auto row = bitmap.row(y);
        for (int i = 0; i < kWidth * 3; ++i)
            row[std::size_t(i)] = std::uint8_t((i * 7 + y * 13) & 0xFF);
    }
    // The file lives inside the temporary directory and is removed with it when the Setup is
    // destroyed.
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    graphics::saveBmpFile(bitmap, path.toStdString());
    return path;
}

// Each iteration of BM_OpenAndShow reopens the same file, so its time covers reading, decoding and
// painting again.
void openAndShow(tonsaxp::TMainForm& form, const QString& path)
{
    form.openFile(path);
    // The window on screen: the pending paints done.
    QCoreApplication::processEvents();
}

void BM_OpenAndShow(benchmark::State& state)
{
    for (auto _ : state)
        openAndShow(*setup->form, setup->picture);
    // Checked once after the timed loop, so the check adds no time to the result but still marks a
    // run that showed nothing as an error.
    if (!setup->form->pictureShown())
        state.SkipWithError("the picture was not shown");
}
// Uses wall-clock time, so waiting in the event loop for paints counts; a minimum of two seconds
// gives a run near the 300 ms target several iterations.
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A command of the window by its form name.
QAction* command(const tonsaxp::TMainForm& form, const char* name)
{
    // findChild gives null when no QAction child carries that object name.
    return form.findChild<QAction*>(QString::fromLatin1(name));
}

void runCommand(benchmark::State& state, const char* name)
{
    tonsaxp::TMainForm& form = *setup->form;
    // The picture is opened once, before timing, and updateActions runs before the enabled check,
    // so the check is made after the form has updated its actions for the open picture.
    openAndShow(form, setup->picture);
    form.updateActions();
    QAction* action = command(form, name);
    if (action == nullptr || !action->isEnabled()) {
        state.SkipWithError("the command is not available");
        return;
    }
    // Each iteration works on what the previous one left, so an inversion, for example, flips the
    // picture back and forth; the time includes the events the trigger posts.
    for (auto _ : state) {
        action->trigger();
        QCoreApplication::processEvents();
    }
}

void BM_Exchange(benchmark::State& state)
{
    runCommand(state, "ColorChange");
}
void BM_Invert(benchmark::State& state)
{
    runCommand(state, "ColorInv");
}
void BM_Gray(benchmark::State& state)
{
    runCommand(state, "ColorGray");
}
void BM_InvertGray(benchmark::State& state)
{
    runCommand(state, "ColorInvGray");
}
void BM_RunButton(benchmark::State& state)
{
    runCommand(state, "ColorProcRun");
}
void BM_Copy(benchmark::State& state)
{
    runCommand(state, "EditCopy1");
}
void BM_Paste(benchmark::State& state)
{
    tonsaxp::TMainForm& form = *setup->form;
    openAndShow(form, setup->picture);
    form.updateActions();
    // Copy first, so the clipboard holds the picture. Events are processed before updateActions,
    // so the clipboard change has been delivered when paste's enabled state is decided.
    command(form, "EditCopy1")->trigger();
    QCoreApplication::processEvents();
    form.updateActions();
    QAction* paste = command(form, "EditPaste1");
    if (!paste->isEnabled()) {
        state.SkipWithError("the clipboard offers no bitmap");
        return;
    }
    for (auto _ : state) {
        paste->trigger();
        QCoreApplication::processEvents();
    }
}
void BM_Save(benchmark::State& state)
{
    tonsaxp::TMainForm& form = *setup->form;
    openAndShow(form, setup->picture);
    // Every iteration overwrites the same path, inside the temporary directory that is removed at
    // the end.
    const QString saved = setup->dir.filePath(QStringLiteral("saved.bmp"));
    for (auto _ : state)
        form.saveFile(saved);
}
// The window's shown picture, by its form name.
const graphics::Bitmap& shownPicture(const tonsaxp::TMainForm& form)
{
    // Found by the object name Image1. The returned reference points into the form's view, so it
    // is valid only while that view and its picture stay as they are.
    return form.findChild<tonsaxp::PictureView*>(QStringLiteral("Image1"))->bitmap();
}

// The parts a command is made of, to see where its time goes.
void BM_PartToQImage(benchmark::State& state)
{
    openAndShow(*setup->form, setup->picture);
    // Held by reference and only read, so every iteration converts the same pixels.
    const graphics::Bitmap& bitmap = shownPicture(*setup->form);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::toQImage(bitmap));
}
void BM_PartProcessBitmap(benchmark::State& state)
{
    openAndShow(*setup->form, setup->picture);
    // Taken by value, so the inversions in the loop change this copy and never the window's
    // picture.
    graphics::Bitmap bitmap = shownPicture(*setup->form);
    for (auto _ : state)
        colour::processBitmap(bitmap, colour::windowRule(colour::Operation::Invert, 0x00FFFFFF, 0));
}
void BM_PartLoad(benchmark::State& state)
{
    // Reads and decodes the file with no window involved; setting this against BM_OpenAndShow
    // shows how much of opening is loading.
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics::loadBmpFile(setup->picture.toStdString()));
}
// The parts use the default CPU time. The commands below use real time, because their work
// includes delivering events.
BENCHMARK(BM_PartToQImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartProcessBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exchange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gray)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InvertGray)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunButton)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is set only when the variable is empty, so a platform given from the shell is
    // kept. It has to be set before the Application below is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    // Any error the application reports aborts the whole run through qFatal, so a failed open or
    // save cannot pass as a fast result.
    app.setErrorReporter([](const QString&, const QString& message) { qFatal("%s", qPrintable(message)); });
    // benchmark::Initialize removes the flags it recognises from argv; the Application has already
    // been given the full list.
    benchmark::Initialize(&argc, argv);
    Setup s;
    s.picture = writeLargePicture(s.dir);
    // The form is created with no file arguments and shown before any benchmark runs, so every
    // open paints into a window that already exists.
    s.form = std::make_unique<tonsaxp::TMainForm>(QStringList{});
    s.form->show();
    setup = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before s goes out of scope, so the pointer never refers to a destroyed Setup.
    setup = nullptr;
    return 0;
}
