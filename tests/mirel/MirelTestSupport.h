// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the window and worker tests share: answering dialogs, reading the error
// box, running commands through the event dispatch, and watching the worker's
// GUI-thread steps arrive.

#include "engine/graphics/Draw.h"
#include "mirel/ColorChangeThread.h"
#include "mirel/Form1.h"
#include "mirel/ImageControl.h"
#include "platform/dialogs/DialogHooks.h"
#include "platform/qt/Application.h"
#include "tests/support/Idle.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <functional>

namespace support {

// The file dialogs answer with path (or cancel when empty) and remember what
// they proposed.
struct FileAnswer {
    QString path;
    QString proposed;
    void install()
    {
        platform::setFileDialogHook([this](QFileDialog& dialog) {
            proposed = dialog.selectedFiles().value(0);
            if (path.isEmpty())
                return false;
            dialog.selectFile(path);
            return true;
        });
    }
};

// Messages the standard error box would show.
struct ErrorBox {
    QStringList messages;
    QStringList captions;
    void install()
    {
        platform::Application::instance()->setErrorReporter([this](const QString& caption, const QString& message) {
            captions << caption;
            messages << message;
        });
    }
};

// Runs the action as a menu choice does after the application was idle: queued
// into the event dispatch, so a failure reaches the standard error box.
inline void choose(QAction* action)
{
    idle();
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Counts the worker's hand-overs to the GUI thread (1 LockControls, 2
// CopyShownPicture, 3 PublishResult unless stopped, then UnlockControls) and
// calls onStep just before each runs.
class StepWatch : public QObject {
  public:
    explicit StepWatch(QObject* form, std::function<void(int)> onStep) : form_(form), onStep_(std::move(onStep))
    {
        form_->installEventFilter(this);
    }
    ~StepWatch() override { form_->removeEventFilter(this); }
    int steps() const { return steps_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_ && event->type() == QEvent::MetaCall)
            onStep_(++steps_);
        return false;
    }

  private:
    QObject* form_;
    std::function<void(int)> onStep_;
    int steps_ = 0;
};

inline graphics::Bitmap filled(int w, int h, graphics::TColor c,
                               graphics::PixelFormat f = graphics::PixelFormat::Device)
{
    graphics::Bitmap b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            graphics::setPixel(b, x, y, c);
    return b;
}

inline void show(mirel::TForm1& form, const graphics::Bitmap& picture, int areaW, int areaH)
{
    form.Image1->setPicture(picture);
    form.Image1->setArea(areaW, areaH);
}

inline bool finished(const mirel::TForm1& form)
{
    return form.worker() == nullptr && form.FileOpen->isEnabled();
}

} // namespace support
