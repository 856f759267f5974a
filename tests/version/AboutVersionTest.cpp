// SPDX-License-Identifier: GPL-2.0-or-later
// The about box's version text as a built program shows it.

#include <QProcess>
#include <QTest>

class AboutVersionTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheProductVersionOfItsOwnFile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("text");
        QTest::newRow("withBlock") << PROBE_WITH_BLOCK << QStringLiteral("バージョン 1.4.3 Build[11]");
        QTest::newRow("withoutBlock") << PROBE_WITHOUT_BLOCK << QStringLiteral("バージョン 0.0.0 Build[0]");
        // product 2.0.65535.0 over file 1.4.3.11: the product version, 65535 in full, 0 as one digit
        QTest::newRow("otherProduct") << PROBE_OTHER_PRODUCT << QStringLiteral("バージョン 2.0.65535 Build[0]");
    }

    void showsTheProductVersionOfItsOwnFile()
    {
        QFETCH(QString, program);
        QFETCH(QString, text);
        QProcess probe;
        probe.start(program, {});
        QVERIFY2(probe.waitForFinished(60000), qPrintable(probe.errorString()));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), text);
    }
};

QTEST_GUILESS_MAIN(AboutVersionTest)
#include "AboutVersionTest.moc"
