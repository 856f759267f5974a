// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A window's parts as its form names them: each component and action carries
// its form name as its object name, and tests reach it by that name instead of
// through public members. A name that is not there stops the test at once.

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace support {

template <typename Part> Part* formPart(const QObject& window, const char* name)
{
    Part* part = window.findChild<Part*>(QString::fromLatin1(name));
    if (part == nullptr)
        qFatal("the window has no part named %s", name);
    return part;
}

} // namespace support
