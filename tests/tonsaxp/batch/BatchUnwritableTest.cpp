// SPDX-License-Identifier: GPL-2.0-or-later
// A read-only file answered Yes ends the run with the writer's error: the files
// before it stay processed, the later ones are not asked about, the log window
// never appears and is released.

#include "BatchTestSupport.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "tonsaxp/BatchRun.h"
#include "tonsaxp/ResultForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace batchtest;
using batch::BatchAnswer;

namespace {

// Root writes read-only files regardless, so when running as root this process
// gives up the capabilities that override file permissions, for good.
bool honourFilePermissions()
{
    if (::geteuid() != 0) {
        return true;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const auto bit = ~(1u << (cap % 32));
        data[cap / 32].effective &= bit;
        data[cap / 32].permitted &= bit;
        data[cap / 32].inheritable &= bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

class BatchUnwritableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(honourFilePermissions()); }

    void readOnlyFileEndsTheRun()
    {
        QTemporaryDir dir;
        QStringList paths;
        std::vector<std::vector<std::uint8_t>> originals;
        for (const char* name : {"1.bmp", "locked.bmp", "3.bmp"}) {
            paths << dir.path() + QLatin1Char('/') + QLatin1String(name);
            originals.push_back(graphics::encodeBmp(samplePicture(static_cast<int>(originals.size()))));
            writeBytes(paths.back(), originals.back());
        }
        QVERIFY(QFile::setPermissions(paths[1], QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        FakeHost host;
        Script script;
        script.answers = {batch::BatchAnswer::Yes, batch::BatchAnswer::Yes, batch::BatchAnswer::Yes};

        QString message;
        try {
            tonsaxp::RunBatch(host, paths, script.dialogs());
        } catch (const graphics::EFCreateError& e) {
            message = QString::fromUtf8(e.what());
        }

        QCOMPARE(message, QStringLiteral("ファイル ") + paths[1] + QStringLiteral(" を作成できません"));
        QCOMPARE(script.questions.size(), 2);
        QCOMPARE(script.logShows, 0);
        QCOMPARE(readBytes(paths[0]), processedBytes(originals[0], host.mode));
        QCOMPARE(readBytes(paths[1]), originals[1]);
        QCOMPARE(readBytes(paths[2]), originals[2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(host.owner.findChildren<tonsaxp::TResultForm*>().isEmpty());
    }
};

QTEST_MAIN(BatchUnwritableTest)
#include "BatchUnwritableTest.moc"
