// SPDX-License-Identifier: GPL-2.0-or-later
// A run killed at random moments, and killed in the middle of each of its
// writes in turn: every file must then be either as it was or fully processed,
// never cut short or gone.

#include "BatchTestSupport.h"

#include "engine/graphics/BmpCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace batchtest;

namespace {

// The whole-run check in killedRunsLoseNothing expects the child to print "finished 40", so that
// string must change along with this count.
constexpr int kFiles = 40;
// Each round builds a fresh folder of kFiles pictures and kills the child once, at a random
// moment.
constexpr int kRounds = 15;
// Kept small because the cut test starts the child once for every counted write, so its cost grows
// with this number.
constexpr int kFilesCutWhileWriting = 6;

// Large enough that writing takes a noticeable share of the run.
graphics::Bitmap bigPicture(int seed)
{
    // At three bytes a pixel, each of the 192 rows holds 768 colour bytes.
    graphics::Bitmap b(256, 192, graphics::PixelFormat::Bit24);
    for (int y = 0; y < b.height(); ++y) {
        auto row = b.row(y);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Every byte falls in 0..99 because of the % 100. The seed shifts the pattern by 31
            // per file, so neighbouring files differ: seed 1, row 0, byte 0 gives 31.
            row[i] = static_cast<std::uint8_t>((static_cast<std::size_t>(seed) * 31 + static_cast<std::size_t>(y) * 7 + i) % 100);
        }
    }
    return b;
}

// Builds a temporary folder holding `files` encoded pictures. originals[i] is exactly what was
// written to path(i), and QTemporaryDir removes the folder when the Folder goes away.
struct Folder {
    QTemporaryDir dir;
    std::vector<std::vector<std::uint8_t>> originals;

    explicit Folder(int files = kFiles)
    {
        for (int i = 0; i < files; ++i) {
            originals.push_back(graphics::encodeBmp(bigPicture(i)));
            // writeBytes throws on any failed or short write, so a bad setup stops the test
            // instead of leaving a half-written original.
            writeBytes(path(i), originals.back());
        }
    }
    // The three-digit zero padding makes the child's name-ordered listing match index order: p007
    // sorts before p010, where p7 would sort after p10.
    QString path(int i) const { return dir.path() + QStringLiteral("/p%1.bmp").arg(i, 3, 10, QLatin1Char('0')); }
};

// Per-folder tally: how many files still hold their original bytes, how many hold the processed
// bytes, and a message for each file that holds neither.
struct Outcome {
    int original = 0;
    int processed = 0;
    QStringList broken;
};

// Checks each file in turn: a missing file is broken; otherwise the original bytes are tried
// first, then the expected processed bytes, and anything else is reported together with its size.
Outcome inspect(const Folder& folder, const std::vector<std::vector<std::uint8_t>>& expected)
{
    Outcome out;
    for (int i = 0; i < static_cast<int>(folder.originals.size()); ++i) {
        const QString p = folder.path(i);
        if (!QFileInfo::exists(p)) {
            out.broken << p + " is gone";
            continue;
        }
        const auto bytes = readBytes(p);
        if (bytes == folder.originals[static_cast<std::size_t>(i)]) {
            ++out.original;
        } else if (bytes == expected[static_cast<std::size_t>(i)]) {
            ++out.processed;
        } else {
            out.broken << p + QStringLiteral(" has %1 bytes of neither version").arg(bytes.size());
        }
    }
    return out;
}

// Runs the same Invert conversion in-process over each original, giving the bytes the child is
// expected to leave in each file.
std::vector<std::vector<std::uint8_t>> processedVersions(const Folder& folder)
{
    std::vector<std::vector<std::uint8_t>> expected;
    for (const auto& o : folder.originals) {
        expected.push_back(processedBytes(o, colour::Operation::Invert));
    }
    return expected;
}

// cutAtWrite: -1 runs plainly; 0 counts the writes into the folder; n > 0 kills
// the run halfway through its n-th write there.
QProcess* startChild(const Folder& folder, QObject* parent, int cutAtWrite = -1)
{
    // Parented to the test object, so the process is still freed if a failing QVERIFY returns
    // before the explicit delete.
    auto* child = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child's QApplication start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (cutAtWrite >= 0) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_ON_WRITE));
        // The folder is passed canonical, with symlinks resolved, and with a trailing slash; this
        // is the form handed to the preloaded library to pick out writes into this folder.
        env.insert(QStringLiteral("KILL_ON_WRITE_FOLDER"), QDir(folder.dir.path()).canonicalPath() + "/");
        env.insert(QStringLiteral("KILL_ON_WRITE_AT"), QString::number(cutAtWrite));
    }
    child->setProcessEnvironment(env);
    // The child takes the plain, non-canonical path and lists the *.bmp files in it by name.
    child->start(QStringLiteral(BATCH_RUN_CHILD), {folder.dir.path()});
    return child;
}

} // namespace

class BatchInterruptedTest : public QObject {
    Q_OBJECT

private slots:
    void killedRunsLoseNothing()
    {
        // Works from a throwaway Folder whose directory is removed at once. This is enough because
        // bigPicture depends only on the index, so every Folder of kFiles has the same originals.
        const auto expected = processedVersions(Folder());

        // One whole run first: it must finish, and it tells how long a run takes.
        qint64 runMs = 0;
        {
            Folder folder;
            QProcess* child = startChild(folder, this);
            // Waits for the child's "started" line, so the timing below covers the run itself and
            // not process start-up.
            QVERIFY(child->waitForReadyRead(30000));
            QElapsedTimer clock;
            clock.start();
            QVERIFY(child->waitForFinished(120000));
            // The floor of 1 keeps the bound handed to random.bounded below from ever being zero.
            runMs = std::max<qint64>(clock.elapsed(), 1);
            QCOMPARE(child->exitCode(), 0);
            QVERIFY(child->readAllStandardOutput().contains("finished 40"));
            const Outcome out = inspect(folder, expected);
            QCOMPARE(out.broken, QStringList());
            QCOMPARE(out.processed, kFiles);
        }

        // The seed is logged, and repeated in each failure message, so a failing sequence of kill
        // times can be replayed.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u, a whole run takes %lld ms", seed, runMs);
        QRandomGenerator random(seed);
        int cutShort = 0; // rounds killed with some files done and some not
        for (int round = 0; round < kRounds; ++round) {
            Folder folder;
            QProcess* child = startChild(folder, this);
            QVERIFY(child->waitForReadyRead(30000));
            // Sleeps a uniform time in [0, runMs) after "started", so the kills spread across the
            // whole length of a run.
            std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(runMs)));
            // SIGKILL cannot be caught, so nothing in the child gets a chance to finish or undo a
            // write.
            child->kill(); // SIGKILL: no handler, no clean-up
            QVERIFY(child->waitForFinished(30000));
            const Outcome out = inspect(folder, expected);
            QVERIFY2(out.broken.isEmpty(), qPrintable(QStringLiteral("round %1 (seed %2): ").arg(round).arg(seed) +
                                                      out.broken.join(QStringLiteral("; "))));
            QCOMPARE(out.original + out.processed, kFiles);
            // Only a round that leaves some files original and some processed shows that the kill
            // landed inside the run.
            if (out.original > 0 && out.processed > 0) {
                ++cutShort;
            }
            // Freed each round so the killed processes do not pile up under the test object until
            // the test ends.
            delete child;
        }
        // Otherwise the kills all missed the run and proved nothing.
        QVERIFY2(cutShort > 0, "no round was killed in the middle of the run");
    }

    void runsCutInTheMiddleOfEachWriteLoseNothing()
    {
        // Cut value 0 only counts: the child runs to the end and its stderr carries a "writes N"
        // report.
        int writes = 0;
        {
            Folder folder(kFilesCutWhileWriting);
            QProcess* child = startChild(folder, this, 0);
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitCode(), 0);
            const QByteArray err = child->readAllStandardError();
            // The last report wins. For a tail of "writes 12\n", mid(at + 7) skips the seven
            // characters of "writes " and leaves "12\n", which trims to 12.
            const qsizetype at = err.lastIndexOf("writes ");
            QVERIFY2(at >= 0, err.constData());
            writes = err.mid(at + 7).trimmed().toInt();
            QCOMPARE(inspect(folder, processedVersions(folder)).processed, kFilesCutWhileWriting);
            delete child;
        }
        // Fewer writes than files means the counting did not see one write per processed file.
        QVERIFY2(writes >= kFilesCutWhileWriting, "the writes were not seen");

        // Each value of cut kills the child during exactly one write, so over the loop every
        // counted write is interrupted once.
        for (int cut = 1; cut <= writes; ++cut) {
            Folder folder(kFilesCutWhileWriting);
            QProcess* child = startChild(folder, this, cut);
            QVERIFY(child->waitForFinished(120000));
            // A crash exit shows the kill fired; a normal exit would mean the chosen write was
            // never reached.
            QCOMPARE(child->exitStatus(), QProcess::CrashExit);
            const Outcome out = inspect(folder, processedVersions(folder));
            QVERIFY2(out.broken.isEmpty(),
                     qPrintable(QStringLiteral("cut at write %1: ").arg(cut) + out.broken.join(QStringLiteral("; "))));
            delete child;
        }
    }
};

QTEST_GUILESS_MAIN(BatchInterruptedTest)
#include "BatchInterruptedTest.moc"
