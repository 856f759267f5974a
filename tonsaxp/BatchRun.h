#pragma once
// The run over many bitmap files with the current operation, each overwritten in
// place after a confirmation, reported in the result log window. GUI thread.

#include "platform/graphics/Bitmap.h"
#include "tonsaxp/core/ProcessMode.h"

#include <QStringList>

class QWidget;

namespace tonsaxp {

// What the run needs of the main window.
class BatchHost {
public:
    virtual ~BatchHost() = default;
    virtual QWidget* batchOwner() = 0;                      // the main window: owner, and Top/Height for the box
    virtual ProcessMode currentProcessMode() const = 0;     // read anew for each file
    virtual void ProcessBitmap(graphics::Bitmap& bitmap, ProcessMode mode) = 0; // reads the colour slots
};

void RunBatch(BatchHost& host, const QStringList& files);

} // namespace tonsaxp
