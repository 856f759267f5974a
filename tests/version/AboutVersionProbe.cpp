// SPDX-License-Identifier: GPL-2.0-or-later
// Prints the version text of an about box made in this program, which reads
// this program's own file: the tests build it with and without a version block.

#include "tonsaxp/AboutBox.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const tonsaxp::TAboutBox box(nullptr);
    const QByteArray text = box.Version->text().toUtf8();
    return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout) ==
                       static_cast<std::size_t>(text.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
