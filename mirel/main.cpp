// Mirel: exchanges two chosen colours in a picture. Takes no arguments.

#include "mirel/Form1.h"
#include "platform/qt/Application.h"

#include <QIcon>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Mirel"));
    app.setWindowIcon(QIcon(QStringLiteral(":/mirel/mirel.svg")));
    app.setDesktopFileName(QStringLiteral("mirel"));
    mirel::TForm1 form;
    form.show();
    return app.exec();
}
