// SPDX-License-Identifier: GPL-2.0-or-later
// A bitmap through the system clipboard: what is offered, what comes back, and
// the watch that remembers whether a bitmap is there.

#include "platform/clipboard/Clipboard.h"
#include "engine/graphics/Draw.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

// Every slot works on the real system clipboard. The clipboard is shared between slots.
class ClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    // Clearing before each slot keeps one test's bitmap out of the next.
    void init() { QGuiApplication::clipboard()->clear(); }

    // The pixel format is carried as int in the QTest column and turned back with
    // PixelFormat(format).
    void roundTripGivesADeviceDependentBitmapOfTheSameColours_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("24-bit") << int(graphics::PixelFormat::Bit24);
        QTest::newRow("8-bit") << int(graphics::PixelFormat::Bit8);
        QTest::newRow("1-bit") << int(graphics::PixelFormat::Bit1);
        QTest::newRow("16-bit") << int(graphics::PixelFormat::Bit16);
        QTest::newRow("32-bit") << int(graphics::PixelFormat::Bit32);
        QTest::newRow("device-dependent") << int(graphics::PixelFormat::Device);
    }

    void roundTripGivesADeviceDependentBitmapOfTheSameColours()
    {
        QFETCH(int, format);
        // A 5 x 3 picture with white in two opposite corners and red in the middle. The rest keeps
        // whatever the constructor gave it.
        graphics::Bitmap source(5, 3, graphics::PixelFormat(format));
        graphics::setPixel(source, 0, 0, graphics::clWhite);
        graphics::setPixel(source, 4, 2, graphics::clWhite);
        graphics::setPixel(source, 2, 1, graphics::rgb(255, 0, 0));
        platform::setClipboardBitmap(source);
        QVERIFY(platform::clipboardHasBitmap());
        const graphics::Bitmap back = platform::clipboardBitmap();
        // Whatever format goes in, the read-back bitmap is device-dependent with the same size.
        // Each pixel must read as the source's own pixel(), so formats that store colours coarsely
        // are compared with what they hold.
        QCOMPARE(back.pixelFormat(), graphics::PixelFormat::Device);
        QCOMPARE(back.width(), 5);
        QCOMPARE(back.height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(back.pixel(x, y), source.pixel(x, y));
    }

    // Every picture that can be shown, a picture without pixels included, goes
    // to the clipboard and back; no image type offered holds nothing.
    void everyPictureRoundTripsWithNoEmptyImageType_data()
    {
        // Pictures without pixels are included to show a 0 x 0 picture is still offered and taken.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("format");
        QTest::newRow("0 x 0 device-dependent (an empty file)") << 0 << 0 << int(graphics::PixelFormat::Device);
        QTest::newRow("0 x 0 24-bit") << 0 << 0 << int(graphics::PixelFormat::Bit24);
        QTest::newRow("0 x 0 8-bit") << 0 << 0 << int(graphics::PixelFormat::Bit8);
        QTest::newRow("1 x 1 24-bit") << 1 << 1 << int(graphics::PixelFormat::Bit24);
        QTest::newRow("3 x 2 1-bit") << 3 << 2 << int(graphics::PixelFormat::Bit1);
    }

    void everyPictureRoundTripsWithNoEmptyImageType()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, format);
        platform::setClipboardBitmap(graphics::Bitmap(width, height, graphics::PixelFormat(format)));
        // The data actually offered is inspected through QClipboard itself, not through the
        // platform functions.
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        QVERIFY(offered != nullptr);
        // Any image/ type on offer must carry bytes, even for a 0 x 0 picture.
        for (const QString& type : offered->formats())
            if (type.startsWith(QLatin1String("image/")))
                QVERIFY2(!offered->data(type).isEmpty(), qPrintable(type));
        QVERIFY(offered->hasImage() || !offered->formats().isEmpty());
        // Even an empty picture counts as a bitmap and comes back 0 x 0.
        QVERIFY(platform::clipboardHasBitmap());
        const graphics::Bitmap back = platform::clipboardBitmap();
        QCOMPARE(back.width(), width);
        QCOMPARE(back.height(), height);
        QCOMPARE(back.pixelFormat(), graphics::PixelFormat::Device);
    }

    void laterChangesOfTheSourceDoNotReachTheClipboard()
    {
        // A new 24-bit bitmap reads black, which is what the later comparison relies on.
        graphics::Bitmap source(2, 2, graphics::PixelFormat::Bit24);
        platform::setClipboardBitmap(source);
        // The change comes after setClipboardBitmap, so both the platform read and QClipboard's
        // own image must still show black. The clipboard holds its own pixels.
        graphics::setPixel(source, 1, 1, graphics::clWhite);
        QCOMPARE(platform::clipboardBitmap().pixel(1, 1), graphics::clBlack);
        QCOMPARE(QGuiApplication::clipboard()->image().pixel(1, 1), qRgb(0, 0, 0));
    }

    // An image put on through QClipboard directly, as another program would, is read with alpha
    // ignored. A fully transparent blue pixel still comes back blue.
    void anotherProgramsImageCanBeTaken()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(0, 0, 255, 0)); // transparency means nothing here
        QGuiApplication::clipboard()->setImage(image);
        const graphics::Bitmap back = platform::clipboardBitmap();
        QCOMPARE(back.pixel(0, 0), graphics::rgb(255, 0, 0));
        QCOMPARE(back.pixel(1, 0), graphics::rgb(0, 0, 255));
    }

    void textIsNoBitmap()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
        QVERIFY(!platform::clipboardHasBitmap());
        // With only text on the clipboard, asking for the bitmap throws EClipboardError rather
        // than giving an empty bitmap.
        QVERIFY_THROWS_EXCEPTION(platform::EClipboardError, platform::clipboardBitmap());
    }

    void emptyClipboardIsNoBitmap()
    {
        // The clipboard was cleared in init, so nothing is offered.
        QVERIFY(!platform::clipboardHasBitmap());
        QVERIFY_THROWS_EXCEPTION(platform::EClipboardError, platform::clipboardBitmap());
    }

    // The watch answers from the clipboard as it is now, turning on when a bitmap is set and off
    // when text replaces it.
    void watchFollowsChanges()
    {
        platform::ClipboardBitmapWatch watch;
        QVERIFY(!watch.offersBitmap());
        platform::setClipboardBitmap(graphics::Bitmap(1, 1, graphics::PixelFormat::Bit24));
        QVERIFY(watch.offersBitmap());
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QVERIFY(!watch.offersBitmap());
    }
};

QTEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
