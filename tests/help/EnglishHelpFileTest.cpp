// SPDX-License-Identifier: GPL-2.0-or-later
// The English help file beside the Japanese one: every context number opens the
// page of the same name in both, it holds every page the Japanese file holds,
// its pages link only to its own pages, and neither its pages nor its contents
// or keyword index hold Japanese.

#include "platform/help/HelpFile.h"
#include "platform/help/HelpResolve.h"

#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QRegularExpression>
#include <QtTest>

using platform::HelpFile;
using Kind = platform::HelpRequest::Kind;

namespace {

// Both paths point into the build output under TONSA_BINARY_DIR, so the tests check the help files
// the build just produced, and both must exist before initTestCase runs.
const QString japaneseFile = QStringLiteral(TONSA_BINARY_DIR "/bin/TonsaXP.qch");
const QString englishFile = QStringLiteral(TONSA_BINARY_DIR "/bin/TonsaXP_en.qch");

// Any UTF-16 code unit from U+3000 up counts: kana, CJK ideographs and full-width forms, but also
// everything above them, surrogate halves included. Only U+FFFD is let through, the character
// QString::fromUtf8 puts in for bad bytes, so a page with stray invalid UTF-8 is not reported as
// Japanese. Example: "Help ヘルプ" returns true at ヘ (U+30D8).
bool hasJapanese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() != 0xFFFD)
            return true;
    return false;
}

// The namespace is read from the file on disk. The .htm pages are then listed by file name alone
// and sorted, so two help files compare equal when they hold the same set of page names, whatever
// the folder part of their URLs or the order the engine returns them in.
QStringList pageNames(const HelpFile& file)
{
    QStringList names;
    const QString ns = QHelpEngineCore::namespaceName(file.path());
    for (const QUrl& page : file.engine()->files(ns, QString(), QStringLiteral("htm")))
        names << page.fileName();
    names.sort();
    return names;
}

} // namespace

class EnglishHelpFileTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void contextNumbersOpenTheSamePages_data();
    void contextNumbersOpenTheSamePages();
    void holdsEveryPageOfTheJapaneseFile();
    void pagesLinkToPagesOfTheFile();
    void holdsNoJapanese();

  private:
    // Both are opened once in initTestCase and shared by every slot. If either open fails,
    // initTestCase fails and QtTest runs none of the other slots.
    HelpFile japanese_;
    HelpFile english_;
};

void EnglishHelpFileTest::initTestCase()
{
    QVERIFY2(japanese_.open(japaneseFile), qPrintable(japanese_.error()));
    QVERIFY2(english_.open(englishFile), qPrintable(english_.error()));
}

// These are the same context numbers as the table in HelpFileTest. Here only page names are
// compared, not headings, because the headings differ by language.
void EnglishHelpFileTest::contextNumbersOpenTheSamePages_data()
{
    QTest::addColumn<int>("context");
    for (int context :
         {0, 1000, 1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1301, 1302})
        QTest::addRow("%d", context) << context;
}

void EnglishHelpFileTest::contextNumbersOpenTheSamePages()
{
    QFETCH(int, context);

    const auto japanese = platform::resolveHelpRequest(japanese_, {Kind::Context, context, {}, japaneseFile});
    const auto english = platform::resolveHelpRequest(english_, {Kind::Context, context, {}, englishFile});

    // Only the English answer must carry no message. The Japanese resolution of each number is
    // checked in HelpFileTest.
    QVERIFY2(english.message.isEmpty(), qPrintable(english.message));
    QCOMPARE(english.page.fileName(), japanese.page.fileName());
    // Equal page names alone would pass if the English file lacked the page. Non-empty data proves
    // the page is really in the English file.
    QVERIFY(!english_.fileData(english.page).isEmpty());
}

void EnglishHelpFileTest::holdsEveryPageOfTheJapaneseFile()
{
    QCOMPARE(pageNames(english_), pageNames(japanese_));
}

void EnglishHelpFileTest::pagesLinkToPagesOfTheFile()
{
    const QString ns = QHelpEngineCore::namespaceName(englishFile);
    // The pattern captures an href or src value up to any '#', so "file_open.htm#step2" is checked
    // as file_open.htm and the anchor itself is never checked. Each target is resolved against its
    // page's URL. Unlike HelpFileTest, no minimum link count is required.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#]+)(?:#[^"]*)?")re"));
    for (const QUrl& page : english_.engine()->files(ns, QString(), QStringLiteral("htm"))) {
        const QString html = QString::fromUtf8(english_.fileData(page));
        for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
            const QUrl target = page.resolved(QUrl(match.captured(1)));
            QVERIFY2(!english_.fileData(target).isEmpty(), qPrintable(page.fileName() + " → " + match.captured(1)));
        }
    }
}

void EnglishHelpFileTest::holdsNoJapanese()
{
    const QString ns = QHelpEngineCore::namespaceName(englishFile);
    for (const QUrl& page : english_.engine()->files(ns, QString(), QStringLiteral("htm"))) {
        const QString html = QString::fromUtf8(english_.fileData(page));
        QVERIFY2(!hasJapanese(html), qPrintable(page.fileName()));
    }

    QHelpEngine* engine = english_.engine();
    QHelpIndexModel* index = engine->indexModel();
    // The spy is made before createIndex so that a signal emitted during the call is still
    // counted. The count test covers that case, and otherwise the spy waits up to five seconds.
    QSignalSpy indexed(index, &QHelpIndexModel::indexCreated);
    index->createIndex(QString());
    QVERIFY(indexed.count() > 0 || indexed.wait(5000));
    // A non-empty index is required so that the loop below cannot pass just because there are no
    // keywords.
    QVERIFY(index->rowCount() > 0);
    for (int row = 0; row < index->rowCount(); ++row) {
        const QString keyword = index->data(index->index(row, 0), Qt::DisplayRole).toString();
        QVERIFY2(!hasJapanese(keyword), qPrintable(keyword));
    }

    QHelpContentModel* contents = engine->contentModel();
    QSignalSpy created(contents, &QHelpContentModel::contentsCreated);
    contents->createContents(QString());
    QVERIFY(created.count() > 0 || created.wait(5000));
    // This is a breadth-first walk of the contents tree, starting from the invisible root. Every
    // entry is queued so that its children are checked too, and a title at any depth fails the
    // test.
    QList<QModelIndex> pending{QModelIndex()};
    int titles = 0;
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < contents->rowCount(parent); ++row) {
            const QModelIndex entry = contents->index(row, 0, parent);
            const QString title = contents->data(entry, Qt::DisplayRole).toString();
            QVERIFY2(!hasJapanese(title), qPrintable(title));
            ++titles;
            pending.append(entry);
        }
    }
    // At least one title must have been seen, so an empty contents tree does not pass.
    QVERIFY(titles > 0);
}

QTEST_MAIN(EnglishHelpFileTest)
#include "EnglishHelpFileTest.moc"
