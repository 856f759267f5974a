// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The run over many bitmap files with the current operation, each overwritten in
// place after a confirmation, reported in the result log window. GUI thread.

#include "engine/batch/BatchLog.h"
#include "engine/colour/Operation.h"
#include "engine/graphics/Bitmap.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace tonsaxp {

class TResultForm;

// What the run needs of the main window.
class BatchHost {
public:
    virtual ~BatchHost() = default;
    virtual QWidget* batchOwner() = 0;                      // the main window: owner, and Top/Height for the box
    virtual colour::Operation currentOperation() const = 0; // read anew for each file
    virtual void ProcessBitmap(graphics::Bitmap& bitmap, colour::Operation operation) = 0; // reads the colour slots
};

// The two modal steps of a run. The defaults show the real windows; tests
// answer the question and read the log through their own.
struct BatchDialogs {
    // The confirmation for one file: its question and the wanted top edge of the box.
    std::function<batch::BatchAnswer(QWidget* owner, const QString& text, int top)> confirm;
    // Shows the filled log window modally; returns once it is closed.
    std::function<void(TResultForm& log)> showLog;
};

BatchDialogs defaultBatchDialogs();

void RunBatch(BatchHost& host, const QStringList& files);
void RunBatch(BatchHost& host, const QStringList& files, const BatchDialogs& dialogs);

// The top edge of the confirmation box: the owner's Top plus half its Height
// (outer frame), truncated toward zero.
int confirmBoxTop(const QWidget& owner);

} // namespace tonsaxp
