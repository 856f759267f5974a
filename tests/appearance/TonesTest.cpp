// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/appearance/Tones.h"
#include "platform/appearance/Hls.h"
#include "platform/qt/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using graphics::rgb;
using graphics::TColor;

Q_DECLARE_METATYPE(graphics::TColor)

class TonesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Mid, QColor(128, 128, 128)); // clAppWorkSpace
        QGuiApplication::setPalette(palette);
    }

    void explicitTones_data()
    {
        QTest::addColumn<TColor>("base");
        QTest::addColumn<TColor>("highlight");
        QTest::addColumn<TColor>("shadow");
        // grey 128: luminance 120 -> 139 and 70
        QTest::newRow("grey") << rgb(128, 128, 128) << rgb(148, 148, 148) << rgb(74, 74, 74);
        // luminance 240: the highlight passes white and is capped, the shadow has luminance 190
        QTest::newRow("white") << graphics::clWhite << graphics::clWhite << rgb(202, 202, 202);
        // luminance 141, saturation 114: an ordinary colour gets lighter
        QTest::newRow("dullRed") << rgb(200, 100, 100) << rgb(210, 130, 130) << rgb(142, 51, 51);
        // saturation 240 (above 220): the highlight goes 19 darker instead
        QTest::newRow("saturatedRed") << rgb(255, 0, 0) << rgb(215, 0, 0) << rgb(149, 0, 0);
        // luminance 9: 50 darker would be below 0 and stops at black
        QTest::newRow("veryDarkGrey") << rgb(10, 10, 10) << rgb(30, 30, 30) << graphics::clBlack;
        // saturated and very dark: both tones stop at black
        QTest::newRow("veryDarkRed") << rgb(20, 0, 0) << graphics::clBlack << graphics::clBlack;
        QTest::newRow("black") << graphics::clBlack << rgb(20, 20, 20) << graphics::clBlack;
        // a system colour other than clBtnFace is resolved first (palette Mid is grey 128)
        QTest::newRow("appWorkSpace") << graphics::clAppWorkSpace << rgb(148, 148, 148) << rgb(74, 74, 74);
    }

    void explicitTones()
    {
        QFETCH(TColor, base);
        QFETCH(TColor, highlight);
        QFETCH(TColor, shadow);
        QCOMPARE(platform::highlightTone(base), highlight);
        QCOMPARE(platform::shadowTone(base), shadow);
    }

    void whiteShadowHasLuminance190()
    {
        QCOMPARE(platform::rgbToHls(platform::shadowTone(graphics::clWhite)).luminance, 190);
    }

    // The button face's tones are the system colours themselves, so the gradient
    // follows a changed scheme at the fill rather than when the tone was taken.
    void buttonFaceGivesButtonSystemColours()
    {
        QCOMPARE(platform::highlightTone(graphics::clBtnFace), graphics::clBtnHighlight);
        QCOMPARE(platform::shadowTone(graphics::clBtnFace), graphics::clBtnShadow);
    }
};

QTEST_MAIN(TonesTest)
#include "TonesTest.moc"
