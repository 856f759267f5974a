// SPDX-License-Identifier: GPL-2.0-or-later
// Our own glyphs stay crisp on screens of 1, 1.5 and 2 device pixels per
// pixel: the pixmap a 16 x 16 tool button asks for is the drawing rendered at
// that many device pixels, not a smaller or larger rendering resampled.

#include "tonsaxp/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace tonsaxp;

namespace {

QImage renderedAt(const QString& resource, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(resource).render(&painter);
    painter.end();
    return image;
}

} // namespace

class GlyphScaleTest : public QObject {
    Q_OBJECT

private slots:
    void drawnAtTheDevicePixelSize_data()
    {
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<qreal>("scale");
        const struct {
            int glyph;
            const char* name;
        } glyphs[] = {
            {kGlyphOpen, "open"},
            {kGlyphSave, "save"},
            {kGlyphPick, "pick"},
            {kGlyphCopy, "copy"},
            {kGlyphPaste, "paste"},
            {kGlyphHelp, "help"},
            {glyphOf(colour::Operation::Exchange), "exchange"},
            {glyphOf(colour::Operation::Invert), "invert"},
            {glyphOf(colour::Operation::Gray), "gray"},
            {glyphOf(colour::Operation::InvertGray), "invgray"},
        };
        for (const qreal scale : {1.0, 1.5, 2.0})
            for (const auto& g : glyphs)
                QTest::addRow("%s at %gx", g.name, scale)
                    << g.glyph << QStringLiteral(":/tonsaxp/glyphs/%1.svg").arg(QLatin1String(g.name)) << scale;
    }

    void drawnAtTheDevicePixelSize()
    {
        QFETCH(int, glyph);
        QFETCH(QString, resource);
        QFETCH(qreal, scale);
        const QList<QIcon> glyphs = makeImageList();
        const QPixmap pixmap = glyphs.at(glyph).pixmap(QSize(16, 16), scale);
        const int side = qRound(16 * scale);
        QCOMPARE(pixmap.size(), QSize(side, side));
        QImage pixels = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(1); // the pixels are compared, not how they are labelled
        QCOMPARE(pixels, renderedAt(resource, side));
    }
};

QTEST_MAIN(GlyphScaleTest)
#include "GlyphScaleTest.moc"
