// SPDX-License-Identifier: GPL-2.0-or-later
// The English translation file as lupdate would refresh it from today's
// sources: every Japanese source text has a finished English translation, which
// holds no Japanese and keeps what the program relies on (placeholders, the
// "|" between a hint's parts and a filter's fields, an access key).

#include "tests/language/ShownTexts.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", ... or empty when finished
};

const QString sourceRoot = QStringLiteral(TONSA_SOURCE_DIR);

// lupdate over the translated folders into a copy of the committed file.
QList<Message> refreshedMessages(QString& error)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("tonsa_en.ts"));
    if (!QFile::copy(sourceRoot + QStringLiteral("/translations/tonsa_en.ts"), copy)) {
        error = QStringLiteral("cannot copy translations/tonsa_en.ts");
        return {};
    }
    QStringList arguments{QStringLiteral("-silent"),
                          QStringLiteral("-recursive"),
                          QStringLiteral("-locations"),
                          QStringLiteral("none"),
                          QStringLiteral("-no-obsolete"),
                          QStringLiteral("-I"),
                          sourceRoot,
                          QStringLiteral("-source-language"),
                          QStringLiteral("ja"),
                          QStringLiteral("-target-language"),
                          QStringLiteral("en")};
    for (const char* folder : {"engine", "tools", "platform", "tonsaxp", "mirel"})
        arguments << sourceRoot + u'/' + QString::fromLatin1(folder);
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(TONSA_LUPDATE), arguments);
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
        error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return {};
    }

    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the refreshed file");
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            messages.append({context, xml.readElementText(), {}, {}});
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|s|d)"));
    QStringList found;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// Access keys: "&" not doubled.
int accessKeys(const QString& text)
{
    int keys = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'&')
            ++i;
        else
            ++keys;
    }
    return keys;
}

} // namespace

class TranslationFileTest : public QObject {
    Q_OBJECT
  private slots:
    void everySourceTextIsTranslated_data();
    void everySourceTextIsTranslated();
};

void TranslationFileTest::everySourceTextIsTranslated_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("type");

    QString error;
    const QList<Message> messages = refreshedMessages(error);
    if (!error.isEmpty() || messages.isEmpty()) {
        // One failing row that says why the file could not be read.
        QTest::newRow("refreshing the file") << QString() << QString() << (error.isEmpty() ? "no texts" : error);
        return;
    }
    for (const Message& m : messages)
        QTest::addRow("%s: %s", qPrintable(m.context), qPrintable(m.source)) << m.source << m.translation << m.type;
}

void TranslationFileTest::everySourceTextIsTranslated()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(QString, type);

    QVERIFY2(type.isEmpty(), qPrintable(QStringLiteral("translation is ") + type));
    QVERIFY(!translation.trimmed().isEmpty());
    QVERIFY2(!languagetest::hasJapanese(translation), qPrintable(translation));
    QCOMPARE(placeholders(translation), placeholders(source));
    QCOMPARE(translation.contains(u'|'), source.contains(u'|'));
    if (source.count(u'|') > 2) // a dialog filter: "description|patterns|..." pairs
        QCOMPARE(translation.count(u'|'), source.count(u'|'));
    // English menus may add an access key the Japanese text lacks, never drop one.
    QVERIFY(accessKeys(translation) <= 1);
    if (accessKeys(source) > 0)
        QCOMPARE(accessKeys(translation), 1);
}

QTEST_GUILESS_MAIN(TranslationFileTest)
#include "TranslationFileTest.moc"
