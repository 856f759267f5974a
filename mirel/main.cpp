// SPDX-License-Identifier: GPL-2.0-or-later
// Mirel: exchanges two chosen colours in a picture. A picture file given as
// the first argument is opened at start ("Open with").

#include "mirel/Form1.h"
#include "platform/qt/Application.h"

#include <QIcon>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Mirel"));
    app.setWindowIcon(QIcon(QStringLiteral(":/mirel/mirel.svg")));
    app.setDesktopFileName(QStringLiteral("io.github.tonsa.Mirel"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    mirel::TForm1 form(arguments);
    form.show();
    return app.exec();
}
