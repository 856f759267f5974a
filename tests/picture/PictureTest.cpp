// SPDX-License-Identifier: GPL-2.0-or-later
// The picture: loading by extension with the user's messages, giving its graphic
// as a bitmap, and taking the first picture the clipboard lists.

#include "platform/picture/Picture.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/ClipboardMetafile.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/SafeFile.h"
#include "tests/metafile/MetafileFixtures.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using platform::ClipboardPicture;
using platform::Picture;

// Both enum types must be registered as metatypes before they can be QTest data columns.
Q_DECLARE_METATYPE(Picture::Kind)
Q_DECLARE_METATYPE(ClipboardPicture)

namespace {

// A 3 x 2 bitmap encoded as BMP bytes, which tests write to disk and load back.
std::vector<std::uint8_t> smallBmp()
{
    graphics::Bitmap b(3, 2, graphics::PixelFormat::Bit24);
    graphics::setPixel(b, 0, 0, 0x0000FF);
    return graphics::encodeBmp(b);
}

// A 16 x 16 icon: left half opaque red, right half transparent.
std::vector<std::uint8_t> smallIcon()
{
    // The icon is written in memory through QBuffer and Qt's "ico" writer, so no file is needed to
    // build it.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    writer.write(image);
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

  private:
    // Every file a test writes goes into this directory. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir dir_;

    // Writes the bytes to name inside the temporary directory and returns the full path as a
    // std::string, the form loadFromFile takes.
    std::string write(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = dir_.filePath(name).toStdString();
        graphics::replaceFile(path, bytes);
        return path;
    }

  private slots:
    // The kind of picture depends only on the extension, in any case: "B.EMF" and "d.Ico" load as
    // well as lower-case names. Both metafile fixtures measure 100 x 50. The last row checks a
    // non-ASCII file name.
    void loadsByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Picture::Kind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        const auto bytes = [](const std::vector<std::uint8_t>& b) {
            return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        };
        QTest::newRow("bmp") << "a.bmp" << bytes(smallBmp()) << Picture::Kind::Bitmap << 3 << 2;
        QTest::newRow("upper-case EMF") << "B.EMF" << bytes(fixtures::shapesEmf()) << Picture::Kind::Metafile << 100
                                        << 50;
        QTest::newRow("wmf") << "c.wmf" << bytes(fixtures::shapesWmf()) << Picture::Kind::Metafile << 100 << 50;
        QTest::newRow("ico") << "d.Ico" << bytes(smallIcon()) << Picture::Kind::Icon << 16 << 16;
        QTest::newRow("two-byte name") << "表.bmp" << bytes(smallBmp()) << Picture::Kind::Bitmap << 3 << 2;
    }
    void loadsByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        Picture picture;
        picture.loadFromFile(write(name, std::vector<std::uint8_t>(content.begin(), content.end())));
        QFETCH(Picture::Kind, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(picture.kind(), kind);
        QCOMPARE(picture.width(), width);
        QCOMPARE(picture.height(), height);
    }

    // The extension in the message is lower-cased, so "X.PNG" reports ".png". A name without a
    // dot, or one whose only dot is in the folder name, reports "." because the extension is taken
    // from the file name alone. Files with a known extension but broken content get a message for
    // their kind.
    void refusesWithItsMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("png") << "x.png" << QByteArray("\x89PNG") << "拡張子 .png の画像形式は処理できません";
        QTest::newRow("upper-case PNG") << "X.PNG" << QByteArray("x") << "拡張子 .png の画像形式は処理できません";
        QTest::newRow("no extension") << "noext" << QByteArray("x") << "拡張子 . の画像形式は処理できません";
        QTest::newRow("dot only in the folder")
            << "dir.d/name" << QByteArray("x") << "拡張子 . の画像形式は処理できません";
        QTest::newRow("bad bmp") << "bad.bmp" << QByteArray("BMxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
                                 << "ビットマップイメージが不正です";
        QTest::newRow("bad emf") << "bad.emf" << QByteArray(200, 'e') << "メタファイルが不正です";
        QTest::newRow("bad wmf") << "bad.wmf" << QByteArray(200, 'w') << "メタファイルが不正です";
        QTest::newRow("bad ico") << "bad.ico" << QByteArray(200, 'i') << "アイコンイメージが不正です";
        QTest::newRow("truncated ico") << "cut.ico" << QByteArray("\0\0\1\0\1\0", 6) << "アイコンイメージが不正です";
    }
    void refusesWithItsMessage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // Creates dir.d so the row with the name "dir.d/name" can be written.
        QDir(dir_.path()).mkpath(QStringLiteral("dir.d"));
        const std::string path = write(name, std::vector<std::uint8_t>(content.begin(), content.end()));
        Picture picture;
        // Gives the picture a 2 x 2 bitmap first. The checks after the catch then prove that a
        // refused load keeps the earlier graphic.
        picture.assign(graphics::Bitmap(2, 2, graphics::PixelFormat::Bit24));
        try {
            picture.loadFromFile(path);
            QFAIL("accepted");
        } catch (const graphics::GraphicsError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(picture.kind(), Picture::Kind::Bitmap);
        QCOMPARE(picture.width(), 2);
    }

    // A missing file raises EFOpenError with the full path in its message, and the picture stays
    // without a graphic.
    void missingFileCannotBeOpened()
    {
        const std::string path = dir_.filePath(QStringLiteral("missing.emf")).toStdString();
        Picture picture;
        try {
            picture.loadFromFile(path);
            QFAIL("opened");
        } catch (const graphics::EFOpenError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString::fromStdString("ファイル " + path + " は開けません"));
        }
        QVERIFY(!picture.hasGraphic());
    }

    // The 100 x 50 metafile is rendered at its own size into a Device bitmap. Its background stays
    // white, and (20, 17) shows the fixture's red.
    void metafileBecomesBitmapOfItsSizeOnWhite()
    {
        Picture picture;
        picture.loadFromFile(write(QStringLiteral("m.wmf"), fixtures::shapesWmf()));
        const graphics::Bitmap b = picture.toBitmap();
        QCOMPARE(b.width(), 100);
        QCOMPARE(b.height(), 50);
        QCOMPARE(b.pixelFormat(), graphics::PixelFormat::Device);
        QCOMPARE(b.pixel(1, 1), graphics::clWhite);
        QCOMPARE(b.pixel(20, 17), fixtures::kRed);
    }

    // The opaque left half of the icon gives red at (2, 2). The transparent right half lets the
    // white background show at (12, 2).
    void iconIsDrawnOverWhite()
    {
        Picture picture;
        picture.loadFromFile(write(QStringLiteral("i.ico"), smallIcon()));
        const graphics::Bitmap b = picture.toBitmap();
        QCOMPARE(b.pixel(2, 2), graphics::TColor(0x0000FF));
        QCOMPARE(b.pixel(12, 2), graphics::clWhite);
    }

    // drawOn paints from the origin and leaves the rest of the target alone. The 2 x 2 black
    // picture covers (1, 1), while (2, 1) and (0, 2) stay white. Drawn onto a 1 x 1 target, it is
    // clipped to that pixel.
    void drawOnKeepsTheTargetBeyondThePicture()
    {
        Picture picture;
        graphics::Bitmap small(2, 2, graphics::PixelFormat::Device); // black
        picture.assign(small);
        graphics::Bitmap target(4, 3, graphics::PixelFormat::Device);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                graphics::setPixel(target, x, y, graphics::clWhite);
        picture.drawOn(target);
        QCOMPARE(target.pixel(1, 1), graphics::clBlack);
        QCOMPARE(target.pixel(2, 1), graphics::clWhite);
        QCOMPARE(target.pixel(0, 2), graphics::clWhite);

        graphics::Bitmap tiny(1, 1, graphics::PixelFormat::Bit24);
        picture.drawOn(tiny); // cut off at the edges
        QCOMPARE(tiny.pixel(0, 0), graphics::clBlack);
    }

    // The first picture format in the listed order decides, and formats that cannot be read are
    // skipped, as with "image/x-unknown". Both "x-" and plain names count for EMF and WMF. A list
    // with no picture format, or an empty list, yields None.
    void clipboardOrderDecides_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<ClipboardPicture>("expected");
        QTest::newRow("bitmap first") << QStringList{"image/png", "image/x-emf"} << ClipboardPicture::Bitmap;
        QTest::newRow("emf first") << QStringList{"image/x-emf", "image/png"} << ClipboardPicture::EnhancedMetafile;
        QTest::newRow("image/emf") << QStringList{"text/plain", "image/emf"} << ClipboardPicture::EnhancedMetafile;
        QTest::newRow("wmf first") << QStringList{"image/x-wmf", "image/emf"} << ClipboardPicture::WindowsMetafile;
        QTest::newRow("image/wmf") << QStringList{"image/wmf"} << ClipboardPicture::WindowsMetafile;
        QTest::newRow("unreadable image type")
            << QStringList{"image/x-unknown", "image/bmp"} << ClipboardPicture::Bitmap;
        QTest::newRow("text only") << QStringList{"text/plain"} << ClipboardPicture::None;
        QTest::newRow("nothing") << QStringList{} << ClipboardPicture::None;
    }
    void clipboardOrderDecides()
    {
        QFETCH(QStringList, formats);
        QMimeData data;
        for (const QString& f : formats)
            data.setData(f, QByteArray("x"));
        QFETCH(ClipboardPicture, expected);
        QCOMPARE(platform::firstPictureOf(&data), expected);
    }

    // setClipboardMetafile puts the EMF fixture on the system clipboard. Pasting must then give a
    // metafile of the enhanced kind with the fixture's width of 100.
    void pastesMetafileFromTheClipboard()
    {
        platform::setClipboardMetafile(fixtures::shapesEmf(), ClipboardPicture::EnhancedMetafile);
        Picture picture;
        picture.loadFromClipboard();
        QCOMPARE(picture.kind(), Picture::Kind::Metafile);
        QCOMPARE(picture.metafile().kind(), metafile::MetafileKind::Enhanced);
        QCOMPARE(picture.width(), 100);
    }

    // An image put on the clipboard pastes as a bitmap in Device format, keeping its width of 5.
    void pastesBitmapFromTheClipboard()
    {
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(image);
        Picture picture;
        picture.loadFromClipboard();
        QCOMPARE(picture.kind(), Picture::Kind::Bitmap);
        QCOMPARE(picture.bitmap().pixelFormat(), graphics::PixelFormat::Device);
        QCOMPARE(picture.width(), 5);
    }

    // Text alone on the clipboard raises EClipboardError, and the picture stays without a graphic.
    void clipboardWithoutPictureIsRefused()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("words"));
        Picture picture;
        try {
            picture.loadFromClipboard();
            QFAIL("pasted");
        } catch (const platform::EClipboardError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("無効なクリップボード フォーマットです"));
        }
        QVERIFY(!picture.hasGraphic());
    }

    // The watch follows clipboard changes. QTRY lets the change notifications arrive through the
    // event loop before each check.
    void watchFollowsTheClipboard()
    {
        platform::ClipboardPictureWatch watch;
        QGuiApplication::clipboard()->setText(QStringLiteral("words"));
        QTRY_VERIFY(!watch.offersPicture());
        platform::setClipboardMetafile(fixtures::shapesWmf(), ClipboardPicture::WindowsMetafile);
        QTRY_VERIFY(watch.offersPicture());
    }
};

// QTEST_MAIN creates the application object that QGuiApplication::clipboard needs, then runs every
// test slot.
QTEST_MAIN(PictureTest)
#include "PictureTest.moc"
