// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/AboutBox.h"

#include "platform/appearance/Contrast.h"
#include "platform/appearance/Gradient.h"
#include "platform/qt/SystemColors.h"
#include "platform/qt/TitleBarButtons.h"

#include <QApplication>

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSvgRenderer>

#include <algorithm>

namespace tonsaxp {

namespace {

constexpr QSize clientSize(252, 184);
constexpr int pictureSize = 48;
const char* const programPictureFile = ":/tonsaxp/tonsaxp.svg";

QFont formFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    return font;
}

// A label that sizes itself to its text. Labels fill no background of their
// own, so the gradient shows around their text.
QLabel* transparentLabel(QWidget* parent, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

QPixmap programPicture(qreal devicePixelRatio)
{
    // Drawn from the vector picture at the screen's pixels, so it stays sharp
    // where a 48-pixel bitmap would be scaled up and blurred.
    const int side = qRound(pictureSize * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(programPictureFile));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

TAboutBox::TAboutBox(QWidget* owner) : platform::FadingDialog(owner)
{
    setWindowTitle(tr("バージョン情報"));
    // A fixed-size dialog frame with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    platform::setTitleBarButtons(*this, {.systemMenu = true});
    setFont(formFont());
    useReadableTextColour();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(16, 8, 217, 121);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setGeometry(23, 15, pictureSize, pictureSize);
    ProgramIcon->setPixmap(programPicture(devicePixelRatioF()));
    ProgramIcon->setAccessibleName(tr("プログラムのアイコン"));

    ProductName = transparentLabel(this, QStringLiteral("Tonsa for XP"), {82, 22});
    QFont bold = formFont();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->adjustSize();

    Version = transparentLabel(this, tr("バージョン Major.Minor.ReleaseBuild[Build]"), {82, 42});
    Copyright = transparentLabel(this, QStringLiteral("Copyright (C) Tonsa Project"), {23, 75});

    // Keeps its width and grows downwards to hold the wrapped lines.
    Comments = new QLabel(tr("二つの色を交換するソフト。主に白黒反転。"), this);
    Comments->setWordWrap(true);
    Comments->move(31, 96);
    Comments->setFixedWidth(139);
    Comments->setFixedHeight(std::max(24, Comments->heightForWidth(139)));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(102, 151, 55, 28);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();

    FormCreate();
}

void TAboutBox::FormCreate()
{
    Version->setText(versionText(GetFileVersion()));
    Version->adjustSize();
    FadeInEnabled = true;
}

void TAboutBox::useReadableTextColour()
{
    const auto [top, bottom] = platform::gradientTones(Color());
    const QColor text = platform::readableTextColour(Qt::black, {platform::toQColor(top), platform::toQColor(bottom)},
                                                     QApplication::palette().color(QPalette::WindowText));
    // Set even when the inherited colour is the same, so it stays when the
    // scheme changes; set again only when it differs (setting sends a change).
    if (palette().isBrushSet(QPalette::Active, QPalette::WindowText) && palette().color(QPalette::WindowText) == text)
        return;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, text);
    setPalette(own);
}

void TAboutBox::paintEvent(QPaintEvent* event)
{
    // Before the gradient and the labels on it are drawn, which take the
    // scheme's colours at every paint too.
    useReadableTextColour();
    // The box may have moved to a screen of another scale since.
    if (ProgramIcon->pixmap().devicePixelRatio() != devicePixelRatioF())
        ProgramIcon->setPixmap(programPicture(devicePixelRatioF()));
    platform::FadingDialog::paintEvent(event);
}

platform::version::VersionNumbers TAboutBox::GetFileVersion() const
{
    const auto info = platform::version::readVersionInfo(platform::version::runningProgramPath());
    return info ? platform::version::productVersion(info->fixed) : platform::version::VersionNumbers{};
}

QString versionText(const platform::version::VersionNumbers& v)
{
    return TAboutBox::tr("バージョン %1.%2.%3 Build[%4]").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

void showAboutBox(QWidget* owner)
{
    auto* box = new TAboutBox(owner);
    const auto release = qScopeGuard([box] { box->deleteLater(); });
    box->exec();
}

} // namespace tonsaxp
