// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/BatchRun.h"

#include "engine/batch/PathParts.h"
#include "engine/bmp/BmpFormat.h"
#include "engine/graphics/Errors.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/ResultForm.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace tonsaxp {

namespace {

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void appendLogLine(TResultForm& log, const batch::LogLine& line)
{
    const QString text = toQString(line.text);
    switch (line.style) {
    case batch::LineStyle::Plain:
        log.AddPlainLine(text);
        break;
    case batch::LineStyle::Notice:
        log.AddNoticeLine(text);
        break;
    case batch::LineStyle::Error:
        log.AddErrorLine(text);
        break;
    }
}

// Loads, processes and saves one file through the working bitmap and logs the
// outcome. Only an invalid bitmap is this file's own problem; anything else
// leaves here and ends the run.
void processFile(BatchHost& host, graphics::Bitmap& working, const std::string& path, const std::string& name,
                 TResultForm& log)
{
    try {
        // The run takes bitmaps only, by their name: a file of another format is an invalid bitmap here.
        working = bmp::format().loadBitmap(path);
        const std::uint8_t before = graphics::ordinal(working.pixelFormat());
        const colour::Operation operation = host.currentOperation();
        host.ProcessBitmap(working, operation);
        bmp::format().saveBitmap(working, path);
        const std::uint8_t after = graphics::ordinal(working.pixelFormat());
        appendLogLine(log, after == before ? batch::doneLine(operation, name)
                                           : batch::formatChangeLine(name, before, after));
    } catch (const graphics::EInvalidGraphic&) {
        appendLogLine(log, batch::failureLine(name));
    }
}

// Releases the log window when the run ends, however it ends; destruction
// waits for the event loop so a window still on its way out is not cut short.
class LogRelease {
public:
    explicit LogRelease(TResultForm* log) : log_(log) {}
    ~LogRelease()
    {
        if (log_) {
            log_->deleteLater();
        }
    }
    LogRelease(const LogRelease&) = delete;
    LogRelease& operator=(const LogRelease&) = delete;

private:
    QPointer<TResultForm> log_;
};

} // namespace

int confirmBoxTop(const QWidget& owner)
{
    const QRect frame = owner.frameGeometry();
    return frame.top() + frame.height() / 2;
}

BatchDialogs defaultBatchDialogs()
{
    return {&askConfirmation, [](TResultForm& log) { log.exec(); }};
}

void RunBatch(BatchHost& host, const QStringList& files)
{
    RunBatch(host, files, defaultBatchDialogs());
}

void RunBatch(BatchHost& host, const QStringList& files, const BatchDialogs& dialogs)
{
    QWidget* owner = host.batchOwner();
    auto* log = new TResultForm(owner);
    const LogRelease release(log);

    graphics::Bitmap working;
    std::string lastFolder;
    batch::BatchAnswer lastAnswer = batch::BatchAnswer::None;

    for (const QString& file : files) {
        const std::string path = file.toStdString();
        const std::string folder = batch::folderPart(path);
        const std::string name = batch::fileNamePart(path);

        if (folder != lastFolder) {
            lastFolder = folder;
            appendLogLine(*log, batch::folderLine(folder));
        }

        if (lastAnswer != batch::BatchAnswer::Abort && lastAnswer != batch::BatchAnswer::YesToAll) {
            const int top = owner != nullptr ? confirmBoxTop(*owner) : -1;
            lastAnswer = dialogs.confirm(owner, toQString(batch::confirmationText(name)), top);
        }

        if (lastAnswer == batch::BatchAnswer::Yes || lastAnswer == batch::BatchAnswer::YesToAll) {
            processFile(host, working, path, name, *log);
        }
    }

    dialogs.showLog(*log);
}

} // namespace tonsaxp
