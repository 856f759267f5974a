// SPDX-License-Identifier: GPL-2.0-or-later
// Opens TonsaXP's dialogs on a real desktop session the way the commands do, and
// closes them itself after a while, so that a script can watch the windows from
// outside (their opacity, frames and title-bar buttons):
//   desktop_probe about [HOLD-AT]   the about box; with HOLD-AT (1..254) its
//                                   fade-in pauses at that opacity for a while
//   desktop_probe batch FILE        a batch run over FILE: the confirmation box
//                                   (answered Yes), then the result log
//   desktop_probe grab-about OUT.png FILE
//                                   TonsaXP's main window with FILE open and
//                                   the about box at rest, grabbed by the
//                                   program itself (for compositors without a
//                                   screenshot tool) and saved as OUT.png: the
//                                   box drawn centred on the main window, as it
//                                   opens; title bars are the compositor's and
//                                   not in the picture
// Each dialog stays open PROBE_HOLD_MS (default 1500) once it has faded in,
// then its default button is pressed. The program ends after the last one.
#include "platform/appearance/FadingDialog.h"
#include "platform/qt/Application.h"
#include "tests/support/FormParts.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/MainForm.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

int holdMs()
{
    const int fromEnvironment = qEnvironmentVariableIntValue("PROBE_HOLD_MS");
    return fromEnvironment > 0 ? fromEnvironment : 1500;
}

QPushButton* defaultButton(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault())
            return button;
    return nullptr;
}

// Watches the modal dialog of the moment: pauses a fade-in where asked, and
// presses the default button once the dialog has been at rest long enough.
class DialogCloser : public QObject {
  public:
    explicit DialogCloser(int holdAt) : holdAt_(holdAt)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &DialogCloser::look);
        timer->start(5);
    }

  private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != current_) {
            current_ = modal;
            restingFor_.invalidate();
            pausedFor_.invalidate();
        }
        if (!modal)
            return;
        auto* fading = qobject_cast<platform::FadingDialog*>(modal);
        if (fading && holdAt_ > 0 && !pausedFor_.isValid() && fading->AlphaBlendValue() >= holdAt_) {
            fading->Timer1->stop();
            pausedFor_.start();
        }
        if (pausedFor_.isValid() && !fading->Timer1->isActive()) {
            if (pausedFor_.elapsed() < holdMs())
                return;
            holdAt_ = 0;
            fading->Timer1->start();
        }
        const bool atRest = fading ? !fading->AlphaBlend() : modal->isVisible();
        if (!atRest)
            return;
        if (!restingFor_.isValid())
            restingFor_.start();
        if (restingFor_.elapsed() >= holdMs()) {
            if (QPushButton* button = defaultButton(modal))
                button->click();
            restingFor_.invalidate();
        }
    }

    int holdAt_;
    QPointer<QWidget> current_;
    QElapsedTimer restingFor_;
    QElapsedTimer pausedFor_;
};

// Grabs the main window with the about box once the box has faded in, saves
// the picture, closes the box and ends the program.
class AboutGrabber : public QObject {
  public:
    AboutGrabber(QWidget& main, QString out) : main_(main), out_(std::move(out))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &AboutGrabber::look);
        timer->start(20);
    }

    int status() const { return status_; }

  private:
    void look()
    {
        auto* box = qobject_cast<platform::FadingDialog*>(QApplication::activeModalWidget());
        if (done_ || box == nullptr || box->AlphaBlend() || !box->isVisible())
            return;
        done_ = true;
        QPixmap screen = main_.grab();
        const QPixmap about = box->grab();
        QPainter painter(&screen);
        const QPoint corner((screen.width() - about.width()) / 2, (screen.height() - about.height()) / 2);
        painter.drawPixmap(corner, about);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(corner, about.size()).adjusted(-1, -1, 0, 0));
        painter.end();
        if (!screen.save(out_, "PNG")) {
            std::fprintf(stderr, "desktop_probe: cannot write %s\n", qPrintable(out_));
            status_ = 1;
        }
        if (QPushButton* button = defaultButton(box))
            button->click();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    QWidget& main_;
    QString out_;
    bool done_ = false;
    int status_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Tonsa for XP"));
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("grab-about") && arguments.size() == 4) {
        tonsaxp::TMainForm MainForm({arguments.at(3)});
        MainForm.show();
        AboutGrabber grabber(MainForm, arguments.at(2));
        QTimer::singleShot(0, &MainForm, [&] { support::formPart<QAction>(MainForm, "HelpAbout1")->trigger(); });
        app.exec();
        return grabber.status();
    }
    if (mode != QLatin1String("about") && !(mode == QLatin1String("batch") && arguments.size() > 2)) {
        std::fprintf(stderr, "usage: desktop_probe about [HOLD-AT] | batch FILE | grab-about OUT.png FILE\n");
        return 2;
    }
    tonsaxp::TMainForm MainForm({});
    MainForm.show();
    DialogCloser closer(mode == QLatin1String("about") ? arguments.value(2).toInt() : 0);
    QTimer::singleShot(800, &MainForm, [&] {
        if (mode == QLatin1String("about"))
            support::formPart<QAction>(MainForm, "HelpAbout1")->trigger();
        else
            tonsaxp::RunBatch(MainForm, {arguments.at(2)});
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
    });
    return app.exec();
}
