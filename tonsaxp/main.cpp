// SPDX-License-Identifier: GPL-2.0-or-later
// TonsaXP: shows one bitmap with its pixel format and recolours it.

#include "platform/qt/Application.h"
#include "tonsaxp/HelpHandlers.h"
#include "tonsaxp/ImageList.h"
#include "tonsaxp/MainForm.h"


int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setWindowIcon(tonsaxp::programIcon());
    app.setTitle(QStringLiteral("Tonsa for XP"));
    // The desktop entry's name: Wayland compositors find the icon through it.
    app.setDesktopFileName(QStringLiteral("io.github.tonsa.TonsaXP"));
    // A bare name; the main window looks for it beside the program, then among
    // the installed data files.
    app.setHelpFile(tonsaxp::helpFileName(app.language()));

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The command-line file is opened while the window is created, before it is shown.
    tonsaxp::TMainForm MainForm(arguments);
    MainForm.show();
    return app.exec();
}
