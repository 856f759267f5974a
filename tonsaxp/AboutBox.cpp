#include "tonsaxp/AboutBox.h"

#include "platform/qt/TitleBarButtons.h"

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
const char* const programPicture = ":/tonsaxp/tonsaxp.svg";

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

QPixmap renderProgramPicture()
{
    QPixmap pixmap(pictureSize, pictureSize);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(programPicture));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner) : platform::FadingDialog(owner)
{
    setWindowTitle(tr("バージョン情報"));
    // A fixed-size dialog frame with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    platform::setTitleBarButtons(*this, {.systemMenu = true});
    setFont(formFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(16, 8, 217, 121);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setGeometry(23, 15, pictureSize, pictureSize);
    ProgramIcon->setPixmap(renderProgramPicture());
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
