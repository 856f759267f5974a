// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the batch tests share: a stand-in for the main window, scripted answers
// for the confirmation box, small bitmap files, and the log read back from the
// window's text view.

#include "engine/graphics/Bitmap.h"
#include "tonsaxp/BatchRun.h"
#include "engine/colour/Operation.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTextEdit;

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace batchtest {

// The colours of the exchange mode in every test.
inline constexpr std::uint32_t kColor1 = 0x00FFFFFF;
inline constexpr std::uint32_t kColor2 = 0x000000FF;

// A main window reduced to what the run asks of it.
class FakeHost : public tonsaxp::BatchHost {
public:
    QWidget owner;
    colour::Operation mode = colour::Operation::Invert;
    // Runs after each processing, e.g. to change the mode for the next file.
    std::function<void(graphics::Bitmap&)> afterProcess;
    int processed = 0;

    QWidget* batchOwner() override { return &owner; }
    colour::Operation currentOperation() const override { return mode; }
    void ProcessBitmap(graphics::Bitmap& bitmap, colour::Operation operation) override;
};

// One line of the log as the view shows it.
struct ShownLine {
    QString text;
    QColor foreground;  // invalid when the line sets none
    QColor background;  // invalid when the line sets none
    bool bold = false;
};

std::vector<ShownLine> readLog(const QTextEdit& view);
QStringList textsOf(const std::vector<ShownLine>& lines);

// Answers the questions from a list and keeps what the run showed.
struct Script {
    std::deque<batch::BatchAnswer> answers;  // an exhausted list answers Closed
    QStringList questions;
    std::vector<int> tops;
    int logShows = 0;
    std::vector<ShownLine> log;

    tonsaxp::BatchDialogs dialogs();
};

// A small 24-bit picture whose every pixel differs from its inverse.
graphics::Bitmap samplePicture(int seed);
graphics::Bitmap samplePicture8(int seed);

std::vector<std::uint8_t> readBytes(const QString& path);
void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes);

// A bitmap file's bytes after the run processed it with host's settings.
std::vector<std::uint8_t> processedBytes(const std::vector<std::uint8_t>& original, colour::Operation operation);

QString qs(const std::string& utf8);

} // namespace batchtest
