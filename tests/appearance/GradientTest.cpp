// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Gradient.h"
#include "platform/appearance/Tones.h"
#include "platform/qt/SystemColors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <cstdlib>

using graphics::rgb;
using graphics::TColor;

// Lets TColor be used as a QTest data column.
Q_DECLARE_METATYPE(graphics::TColor)

namespace {

// Marks the pixels the gradient leaves unpainted.
const QColor sentinel(255, 0, 255);
const QRect canvas(0, 0, 40, 40);

// The image is filled with the sentinel first, so any pixel the gradient touches can be told
// apart.
QImage paintedImage(const QRect& rect, TColor base)
{
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(sentinel);
    QPainter painter(&image);
    platform::PaintGradientFrame(painter, rect, base);
    return image;
}

QColor explicitColour(TColor c)
{
    return platform::toQColor(c);
}

// The Light and Dark palette roles are what clBtnHighlight and clBtnShadow follow, the two ends of
// a clBtnFace gradient.
void setButtonColours(const QColor& light, const QColor& dark)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Light, light); // clBtnHighlight
    palette.setColor(QPalette::Dark, dark);   // clBtnShadow
    QGuiApplication::setPalette(palette);
}

// Within one interpolation step of the expected colour (the last row sits one
// row short of the bottom edge, where the shadow tone is reached).
bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    // Each channel must lie within the tolerance on its own.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace

class GradientTest : public QObject {
    Q_OBJECT

  private slots:
    void coversExactlyTheRectangle_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("inner") << QRect(5, 7, 20, 16);
        QTest::newRow("onePixelHigh") << QRect(3, 3, 10, 1);
        QTest::newRow("wholeCanvas") << canvas;
        // The rectangle runs past the canvas, so only its part from (30,30) to (39,39) can be
        // painted.
        QTest::newRow("overhanging") << QRect(30, 30, 20, 20);
    }

    void coversExactlyTheRectangle()
    {
        QFETCH(QRect, rect);
        const QImage image = paintedImage(rect, rgb(100, 150, 200));
        // A pixel is painted exactly when it lies inside the rectangle: no spill outside and no
        // gap inside.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y) != sentinel, rect.contains(x, y));
    }

    void emptyRectanglePaintsNothing_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("zeroHeight") << QRect(5, 5, 10, 0);
        QTest::newRow("zeroWidth") << QRect(5, 5, 0, 10);
        // Its corners are given the wrong way round, which makes the width and height negative, so
        // it counts as empty.
        QTest::newRow("inverted") << QRect(QPoint(20, 20), QPoint(10, 10));
    }

    void emptyRectanglePaintsNothing()
    {
        QFETCH(QRect, rect);
        const QImage image = paintedImage(rect, rgb(100, 150, 200));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y), sentinel);
    }

    void runsFromHighlightToShadow_data()
    {
        QTest::addColumn<TColor>("base");
        QTest::newRow("grey") << rgb(128, 128, 128);
        QTest::newRow("white") << graphics::clWhite;
        QTest::newRow("saturatedRed") << rgb(255, 0, 0);
        QTest::newRow("dullBlue") << rgb(100, 100, 200);
    }

    void runsFromHighlightToShadow()
    {
        QFETCH(TColor, base);
        const QRect rect(5, 4, 30, 32);
        const QImage image = paintedImage(rect, base);
        const QColor top = explicitColour(platform::highlightTone(base));
        const QColor bottom = explicitColour(platform::shadowTone(base));
        // The step is one row's colour change, rounded up. For example, a largest channel
        // difference of 127 over 32 rows gives 127 / 32 = 3, plus 1 = 4.
        const int step = std::max({std::abs(top.red() - bottom.red()), std::abs(top.green() - bottom.green()),
                                   std::abs(top.blue() - bottom.blue())}) /
                             rect.height() +
                         1;

        // The top row is exactly the highlight tone, with no interpolation.
        QCOMPARE(image.pixelColor(rect.left(), rect.top()), top);
        QVERIFY(near(image.pixelColor(rect.left(), rect.bottom()), bottom, step));
        int previous = image.pixelColor(rect.left(), rect.top()).lightness();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QColor first = image.pixelColor(rect.left(), y);
            for (int x = rect.left(); x <= rect.right(); ++x)
                QCOMPARE(image.pixelColor(x, y), first); // constant along a row
            // Rows may repeat a lightness, but none may be lighter than the row above.
            QVERIFY(first.lightness() <= previous);      // and darkening downwards
            previous = first.lightness();
        }
    }

    // For clBtnFace, the ends come straight from the palette's Light and Dark colours rather than
    // tones worked out from the base colour.
    void buttonFaceRunsBetweenTheButtonSystemColours()
    {
        const QRect rect(0, 0, 40, 40);
        setButtonColours(QColor(250, 240, 230), QColor(60, 70, 80));
        QImage image = paintedImage(rect, graphics::clBtnFace);
        QCOMPARE(image.pixelColor(10, 0), QColor(250, 240, 230));
        // The tolerance is one row's step: the largest channel gap, 250 - 60 = 190, over 40 rows
        // is 4.75, so 5.
        QVERIFY(near(image.pixelColor(10, 39), QColor(60, 70, 80), 5));

        // a changed scheme shows at the next paint
        setButtonColours(QColor(200, 255, 200), QColor(0, 0, 90));
        image = paintedImage(rect, graphics::clBtnFace);
        QCOMPARE(image.pixelColor(10, 0), QColor(200, 255, 200));
        // Here the largest gap is 255 in green, and 255 / 40 = 6.4, so the tolerance is 7.
        QVERIFY(near(image.pixelColor(10, 39), QColor(0, 0, 90), 7));
    }

    void leavesPenAndBrushAlone()
    {
        QImage image(canvas.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        const QPen pen(QColor(1, 2, 3), 3);
        const QBrush brush(QColor(4, 5, 6), Qt::Dense4Pattern);
        painter.setPen(pen);
        painter.setBrush(brush);
        platform::PaintGradientFrame(painter, canvas, rgb(100, 150, 200));
        // The painter's pen and brush must be the ones set before the call, so later drawing with
        // this painter is unaffected.
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.brush(), brush);
    }

    void takesTheRectangleInThePaintersCoordinates()
    {
        QImage image(canvas.size(), QImage::Format_RGB32);
        image.fill(sentinel);
        {
            QPainter painter(&image);
            // After the translation, the rectangle (0,0,5,5) lands on pixels 10 to 14, and 9 and
            // 15 stay untouched.
            painter.translate(10, 10);
            platform::PaintGradientFrame(painter, QRect(0, 0, 5, 5), rgb(100, 150, 200));
        }
        QCOMPARE(image.pixelColor(9, 9), sentinel);
        QVERIFY(image.pixelColor(10, 10) != sentinel);
        QVERIFY(image.pixelColor(14, 14) != sentinel);
        QCOMPARE(image.pixelColor(15, 15), sentinel);
    }
};

// QTEST_MAIN creates the application object whose palette the system colours read.
QTEST_MAIN(GradientTest)
#include "GradientTest.moc"
