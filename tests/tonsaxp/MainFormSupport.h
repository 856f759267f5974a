// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the main window tests share: the application with a readable error box,
// small bitmap files, answering the file dialogs and reading the window's state.

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"
#include "platform/dialogs/DialogHooks.h"
#include "platform/qt/Application.h"
#include "platform/qt/SystemColors.h"
#include "platform/widgets/ColorPanel.h"
#include "tests/AccessibleName.h"
#include "tests/support/FormParts.h"
#include "tests/support/Idle.h"
#include "tonsaxp/MainForm.h"
#include "tonsaxp/PictureView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QStringList>
#include <QTest>

namespace formtest {

// Error boxes the application would have shown, as "caption: message".
inline QStringList& shownErrors()
{
    static QStringList errors;
    return errors;
}

inline void readErrorBoxes()
{
    platform::Application::instance()->setErrorReporter([](const QString& caption, const QString& message) {
        shownErrors().append(caption + QStringLiteral(": ") + message);
    });
}

using support::idle;

// The file dialogs answer with these names (or cancel when empty).
inline void answerFileDialogs(const QStringList& names)
{
    platform::setFileDialogHook([names](QFileDialog& dialog) {
        if (names.isEmpty())
            return false;
        for (const QString& name : names)
            dialog.selectFile(name);
        return true;
    });
}

inline QString corpusFile(const char* relative)
{
    return QDir::cleanPath(QStringLiteral(TONSA_CORPUS_DIR "/") + QString::fromUtf8(relative));
}

// A 4 x 2 picture: red, green, blue, white over black, red, white, grey.
inline graphics::Bitmap smallPicture(graphics::PixelFormat format = graphics::PixelFormat::Bit24)
{
    graphics::Bitmap b(4, 2, format);
    const graphics::TColor colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x0000FF, 0xFFFFFF, 0x808080};
    for (int i = 0; i < 8; ++i)
        graphics::setPixel(b, i % 4, i / 4, colors[i]);
    return b;
}

inline QString writeBitmap(const QString& path, const graphics::Bitmap& bitmap)
{
    graphics::saveBmpFile(bitmap, path.toStdString());
    return path;
}

inline QString writeText(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// The window's parts that most tests look at, by their form names.
inline QAction* action(const tonsaxp::TMainForm& form, const char* name)
{
    return support::formPart<QAction>(form, name);
}

inline tonsaxp::PictureView* image(const tonsaxp::TMainForm& form)
{
    return support::formPart<tonsaxp::PictureView>(form, "Image1");
}

inline QLabel* formatLabel(const tonsaxp::TMainForm& form)
{
    return support::formPart<QLabel>(form, "StaticText1");
}

inline platform::ColorPanel* colorPanel(const tonsaxp::TMainForm& form, int slot)
{
    return support::formPart<platform::ColorPanel>(form, slot == 1 ? "ColorPanel1" : "ColorPanel2");
}

// The menus of the menu bar, left to right.
inline QList<QMenu*> menus(const tonsaxp::TMainForm& form)
{
    QList<QMenu*> found;
    for (QAction* entry : form.menuBar()->actions())
        if (entry->menu() != nullptr)
            found.append(entry->menu());
    return found;
}

inline graphics::TColor labelBackground(const tonsaxp::TMainForm& form)
{
    return platform::fromQColor(formtest::formatLabel(form)->palette().color(QPalette::Window));
}

inline graphics::TColor labelText(const tonsaxp::TMainForm& form)
{
    return platform::fromQColor(formtest::formatLabel(form)->palette().color(QPalette::WindowText));
}

// Opens through the Open command and its dialog, as the user does.
inline void openThroughDialog(tonsaxp::TMainForm& form, const QString& path)
{
    answerFileDialogs({path});
    formtest::action(form, "OpenPicture1")->trigger();
    platform::setFileDialogHook({});
    idle();
}

} // namespace formtest

// Tests need our application object: it owns the error box.
#define TONSA_FORM_TEST_MAIN(TestClass)                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        platform::Application app(argc, argv);                                                                         \
        app.setTitle(QStringLiteral("Tonsa for XP"));                                                                  \
        formtest::readErrorBoxes();                                                                                    \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
