// SPDX-License-Identifier: GPL-2.0-or-later
// A batch run in a process of its own over the .bmp files of the given folders,
// in name order. Plainly it answers "yes to all" and shows no window, so a test
// can kill it at any moment; with --real-dialogs it asks through the real box
// and shows the real log window, for looking at under a display.
// Prints "started" when the run begins and "finished N" (files processed) after.

#include "BatchTestSupport.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    const bool realDialogs = args.removeAll(QStringLiteral("--real-dialogs")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: batch_run_child [--real-dialogs] <folder>...\n");
        return 2;
    }
    QStringList files;
    for (const QString& folder : args) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
            files << dir.absoluteFilePath(name);
        }
    }

    batchtest::FakeHost host;
    batchtest::Script script;
    script.answers = {batch::BatchAnswer::YesToAll};
    tonsaxp::BatchDialogs dialogs = script.dialogs();
    if (realDialogs) {
        host.owner.setWindowTitle(QStringLiteral("Tonsa for XP"));
        host.owner.setGeometry(200, 150, 640, 420);
        host.owner.show();
        dialogs = tonsaxp::defaultBatchDialogs();
    }
    std::printf("started\n");
    std::fflush(stdout);
    try {
        tonsaxp::RunBatch(host, files, dialogs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("finished %d\n", host.processed);
    return 0;
}
