// SPDX-License-Identifier: GPL-2.0-or-later
// The about box: its texts, transparent labels over the gradient, how it closes
// and that each use makes a new box.

#include "tonsaxp/AboutBox.h"
#include "platform/appearance/Contrast.h"
#include "platform/appearance/Tones.h"
#include "platform/qt/Application.h"
#include "platform/qt/SystemColors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using tonsaxp::TAboutBox;

// Runs action on the about box once it is the active modal window.
void whenModal(std::function<void(TAboutBox*)> action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(box);
        }
    });
    poll->start(5);
}

// A colour scheme as the gradient and the texts use it.
QPalette scheme(QColor face, QColor light, QColor dark, QColor text)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Light, light); // clBtnHighlight: the gradient's top
    palette.setColor(QPalette::Dark, dark);   // clBtnShadow: its bottom
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

// The colour of the label's text pixel that stands out most from the gradient
// on the same row left of the bevel, and the ratio between them.
double renderedContrast(const QImage& image, const QLabel& label)
{
    double best = 1.0;
    const QRect area = label.geometry() & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, platform::contrastRatio(image.pixelColor(x, y), image.pixelColor(8, y)));
    return best;
}

bool hasVisiblePixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Light, QColor(255, 255, 255)); // clBtnHighlight
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));  // clBtnShadow
        QApplication::setPalette(palette);
        initial_ = palette;
    }

    void init() { QApplication::setPalette(initial_); }

    // On any colour scheme the texts can be read on the gradient: black as the
    // form says where it can, the scheme's text colour where the button face
    // is dark. Also when the scheme changes while the box is open.
    void textsAreReadable_data()
    {
        QTest::addColumn<QPalette>("opened"); // the scheme when the box is made
        QTest::addColumn<QPalette>("shown");  // the scheme when it is drawn
        QTest::addColumn<QColor>("text");
        const QColor black(Qt::black);
        const QPalette classic = scheme(QColor(0xd4, 0xd0, 0xc8), Qt::white, QColor(0x80, 0x80, 0x80), black);
        const QPalette fusion = scheme(QColor(0xef, 0xef, 0xef), Qt::white, QColor(0x9f, 0x9f, 0x9f), black);
        // Qt's palette under GTK_THEME=Adwaita:dark with the gtk3 platform theme.
        const QColor adwaitaText(0xf0, 0xf0, 0xf0);
        const QPalette adwaitaDark =
            scheme(QColor(0x32, 0x32, 0x32), QColor(0x4b, 0x4b, 0x4b), QColor(0x21, 0x21, 0x21), adwaitaText);
        // A light face with light text: black is still readable, so it stays.
        const QPalette lightFaceLightText =
            scheme(QColor(0xef, 0xef, 0xef), Qt::white, QColor(0x9f, 0x9f, 0x9f), adwaitaText);
        QTest::newRow("classic") << classic << classic << black;
        QTest::newRow("Fusion") << fusion << fusion << black;
        QTest::newRow("Adwaita dark") << adwaitaDark << adwaitaDark << adwaitaText;
        QTest::newRow("light face, light scheme text") << lightFaceLightText << lightFaceLightText << black;
        QTest::newRow("to Adwaita dark while open") << fusion << adwaitaDark << adwaitaText;
        QTest::newRow("back to Fusion while open") << adwaitaDark << fusion << black;
    }

    void textsAreReadable()
    {
        QFETCH(QPalette, opened);
        QFETCH(QPalette, shown);
        QFETCH(QColor, text);
        QApplication::setPalette(opened);
        TAboutBox box(nullptr);
        QApplication::setPalette(shown);
        const QImage image = box.grab().toImage();
        for (QLabel* label : {box.ProductName, box.Version, box.Copyright, box.Comments}) {
            QCOMPARE(label->palette().color(label->foregroundRole()), text);
            const double contrast = renderedContrast(image, *label);
            QVERIFY2(contrast >= platform::readableContrast,
                     qPrintable(label->text() + QStringLiteral(": %1:1").arg(contrast, 0, 'f', 2)));
        }
    }

    void showsItsTexts()
    {
        const TAboutBox box(nullptr);
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(box.ProductName->text(), QStringLiteral("Tonsa for XP"));
        QVERIFY(box.ProductName->font().bold());
        // this test program carries no version block
        QCOMPARE(box.Version->text(), QStringLiteral("バージョン 0.0.0 Build[0]"));
        QCOMPARE(box.Comments->text(), QStringLiteral("二つの色を交換するソフト。主に白黒反転。"));
        QCOMPARE(box.OKButton->text(), QStringLiteral("OK"));
        QVERIFY(!box.Copyright->text().isEmpty());
    }

    void startsInvisibleReadyToFadeIn()
    {
        const TAboutBox box(nullptr);
        QVERIFY(box.isFadeInEnabled());
        QVERIFY(box.AlphaBlend());
        QCOMPARE(box.AlphaBlendValue(), 0);
        QVERIFY(!box.Timer1->isActive());
        QCOMPARE(box.Color(), graphics::clBtnFace);
    }

    // Every text of the box fits inside the bevel around it, with the fonts the
    // program uses: the version text with a real version as well.
    void everyTextFitsInsideTheBevel()
    {
        TAboutBox box(nullptr);
        box.Version->setText(tonsaxp::versionText({1, 4, 3, 11}));
        box.Version->adjustSize();
        const QRect inside = box.Bevel1->geometry().adjusted(2, 2, -2, -2);
        for (QLabel* label : {box.ProductName, box.Version, box.Copyright, box.Comments}) {
            const QRect text(label->pos(), QSize(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                                                 label->height()));
            const QRect used = label == box.Comments ? label->geometry() : text;
            QVERIFY2(inside.contains(used), qPrintable(label->text() + QStringLiteral(": %1,%2 %3x%4")
                                                                            .arg(used.x())
                                                                            .arg(used.y())
                                                                            .arg(used.width())
                                                                            .arg(used.height())));
        }
    }

    void commentsWrapIntoTwoLinesWithinTheirWidth()
    {
        const TAboutBox box(nullptr);
        const int lineHeight = QFontMetrics(box.Comments->font()).lineSpacing();
        QCOMPARE(box.Comments->width(), 139);
        QVERIFY(box.Comments->height() >= 2 * lineHeight);
        QVERIFY(box.Comments->height() < 3 * lineHeight);
    }

    void showsTheProgramPicture()
    {
        const TAboutBox box(nullptr);
        const QPixmap picture = box.ProgramIcon->pixmap();
        QCOMPARE(picture.size(), QSize(48, 48));
        QVERIFY(hasVisiblePixels(picture));
    }

    // The picture is drawn at the screen's own scale (run under QT_SCALE_FACTOR
    // 1.5 and 2 as well): 48 x 48 pixels on screen, 48 x scale device pixels,
    // each drawn, none a scaled-up pixel of a 48-pixel drawing.
    void programPictureIsDrawnAtTheScreenScale()
    {
        const TAboutBox box(nullptr);
        const qreal scale = box.devicePixelRatioF();
        const QPixmap picture = box.ProgramIcon->pixmap();
        QCOMPARE(picture.devicePixelRatio(), scale);
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(48, 48));
        QCOMPARE(picture.size(), QSize(qRound(48 * scale), qRound(48 * scale)));
        QVERIFY(hasVisiblePixels(picture));
    }

    // Where a label has no text, the window's gradient shows: the pixel equals
    // the one on the same row left of the bevel, where no control lies, and the
    // rows run from the button highlight down towards the button shadow.
    void labelsAreTransparentOverTheGradient()
    {
        TAboutBox box(nullptr);
        const QImage image = box.grab().toImage();
        QCOMPARE(image.size(), QSize(252, 184));
        const QLabel* version = box.Version;
        const int y = version->geometry().bottom();
        const int x = std::min(version->geometry().right(), image.width() - 1);
        QCOMPARE(image.pixelColor(x, y), image.pixelColor(8, y));
        QCOMPARE(image.pixelColor(8, 0), QColor(255, 255, 255));
        QVERIFY(image.pixelColor(8, 183).red() < 140);
    }

    void enterPressesOk()
    {
        TAboutBox box(nullptr);
        whenModal([](TAboutBox* shown) { QTest::keyClick(shown, Qt::Key_Return); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(box.isHidden());
        QCOMPARE(box.AlphaBlendValue(), 0); // faded out on the way
    }

    void closeBoxCloses()
    {
        TAboutBox box(nullptr);
        whenModal([](TAboutBox* shown) { shown->close(); });
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QCOMPARE(box.AlphaBlendValue(), 0);
    }

    void eachUseMakesANewBoxReleasedAfterwards()
    {
        QWidget owner;
        owner.show();
        std::vector<QPointer<TAboutBox>> boxes;
        auto recordAndClose = [&boxes, &owner](TAboutBox* box) {
            QCOMPARE(box->parentWidget(), &owner);
            QVERIFY(box->AlphaBlendValue() < 255); // its own fade-in, from the start
            QVERIFY(box->Timer1->isActive());
            QCOMPARE(box->Version->text(), QStringLiteral("バージョン 0.0.0 Build[0]"));
            boxes.emplace_back(box);
            box->OKButton->click();
        };
        for (int use = 0; use < 2; ++use) {
            whenModal(recordAndClose);
            tonsaxp::showAboutBox(&owner);
            QCOMPARE(boxes.size(), std::size_t(use + 1));
            QVERIFY(!boxes.back().isNull()); // released later, from the event loop
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(boxes.back().isNull());
        }
        QCOMPARE(owner.findChildren<TAboutBox*>().size(), 0);
    }

  private:
    QPalette initial_;
};

// The program's application object: it chooses the fonts the forms name.
int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    AboutBoxTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "AboutBoxTest.moc"
