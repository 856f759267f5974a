// A batch run in a process of its own, answered "yes to all", so a test can
// kill it at any moment. Usage: batch_run_child <folder>; prints "started" when
// the run begins and "finished" when it is over.

#include "BatchTestSupport.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: batch_run_child <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
        files << dir.filePath(name);
    }

    batchtest::FakeHost host;
    batchtest::Script script;
    script.answers = {tonsaxp::BatchAnswer::YesToAll};
    std::printf("started\n");
    std::fflush(stdout);
    try {
        tonsaxp::RunBatch(host, files, script.dialogs());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("finished %d\n", host.processed);
    return 0;
}
