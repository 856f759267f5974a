// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Contrast.h"

#include <QTest>

// The expected ratios are rounded to two decimals, and the test needs no QApplication because it
// works on plain QColor values only.
class ContrastTest : public QObject {
    Q_OBJECT

  private slots:
    void ratio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        // Swapping the colours gives the same 21, so the order of the two arguments does not
        // matter.
        QTest::newRow("white on black, the same") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // Equal colours give 1, the lowest ratio possible.
        QTest::newRow("equal colours") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
        // The lightest grey that is still readable on white.
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        // Green weighs most: pure green on black is far brighter than blue.
        QTest::newRow("green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
        QTest::newRow("blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
    }

    void ratio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // A tolerance of 0.01 matches the two-decimal expected values, and on failure the message
        // prints the exact ratio.
        QVERIFY2(std::abs(platform::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(platform::contrastRatio(a, b))));
    }

    void textColour_data()
    {
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("chosen");
        const QColor black(Qt::black);
        QTest::newRow("light face: black kept") << QColor(Qt::white) << QColor(0x80, 0x80, 0x80) << black;
        // Black is kept only if it can be read at every colour it must stand on, so one unreadable
        // end is enough to give the alternative.
        QTest::newRow("readable at one end only") << QColor(Qt::white) << QColor(0x50, 0x50, 0x50)
                                                  << QColor(0xee, 0xee, 0xec);
        QTest::newRow("dark face") << QColor(0x4f, 0x4f, 0x4f) << QColor(0x1e, 0x1e, 0x1e)
                                   << QColor(0xee, 0xee, 0xec);
    }

    void textColour()
    {
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, chosen);
        // The arguments are the preferred colour, the colours the text lies over (here the
        // gradient's two ends), and the colour used when the preferred one fails.
        QCOMPARE(platform::readableTextColour(Qt::black, {top, bottom}, QColor(0xee, 0xee, 0xec)), chosen);
    }
};

QTEST_APPLESS_MAIN(ContrastTest)
#include "ContrastTest.moc"
