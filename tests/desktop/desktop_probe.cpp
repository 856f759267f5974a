// SPDX-License-Identifier: GPL-2.0-or-later
// Opens TonsaXP's dialogs on a real desktop session the way the commands do, and
// closes them itself after a while, so that a script can watch the windows from
// outside (their opacity, frames and title-bar buttons):
//   desktop_probe about [HOLD-AT]   the about box; with HOLD-AT (1..254) its
//                                   fade-in pauses at that opacity for a while
//   desktop_probe batch FILE        a batch run over FILE: the confirmation box
//                                   (answered Yes), then the result log
// Each dialog stays open PROBE_HOLD_MS (default 1500) once it has faded in,
// then its default button is pressed. The program ends after the last one.
#include "platform/appearance/FadingDialog.h"
#include "platform/qt/Application.h"
#include "tests/support/FormParts.h"
#include "tonsaxp/ConfirmBox.h"
#include "tonsaxp/MainForm.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QStringLiteral("Tonsa for XP"));
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode != QLatin1String("about") && !(mode == QLatin1String("batch") && arguments.size() > 2)) {
        std::fprintf(stderr, "usage: desktop_probe about [HOLD-AT] | batch FILE\n");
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
