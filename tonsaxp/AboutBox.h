// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The about box: the program's picture, name, the product version read from
// the program's own file, a copyright line and a description, over the
// gradient of the fading dialogs. Made anew for each showing. GUI thread.

#include "platform/appearance/FadingDialog.h"
#include "platform/version/VersionInfo.h"

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

namespace tonsaxp {

class TAboutBox : public platform::FadingDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* owner);

    QPushButton* OKButton = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void FormCreate();
    // The texts are black, as the form says, unless black cannot be read on
    // the gradient (contrast below 4.5:1: a dark scheme's button face); then
    // they take the colour scheme's text colour. Again at every paint, so a
    // scheme changed while the box is open shows at once.
    void useReadableTextColour();
    // The running program's fixed product version; zeros when its file has no
    // readable version block.
    platform::version::VersionNumbers GetFileVersion() const;
};

// The program's 48 x 48 picture for a screen of devicePixelRatio device pixels
// per pixel: 48 x ratio device pixels, drawn at that size.
QPixmap programPicture(qreal devicePixelRatio);

// "バージョン 1.4.3 Build[11]" for 1.4.3.11: plain decimal numbers.
QString versionText(const platform::version::VersionNumbers& v);

// The about command: a new box owned by owner, shown modally, then released
// (destroyed once control is back in the event loop), also when showing fails.
void showAboutBox(QWidget* owner);

} // namespace tonsaxp
