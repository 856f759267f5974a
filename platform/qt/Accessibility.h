// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What screen readers (at-spi, through Qt's accessibility interfaces) are told
// where Qt's own interfaces say too little or too much. GUI thread only.
//
// - Menu entries are named by their caption without its access key: Qt strips
//   the "&" only, so the Japanese captions' "(&F)" would be read as "(F)".
// - A tool button whose face runs a command and whose arrow opens a menu
//   (QToolButton::MenuButtonPopup) can be pressed as well as opened; Qt offers
//   only "open the menu", twice.

#include <QString>

class QObject;

namespace platform {

// Installs the interfaces above for every widget made from now on. The
// application object does it once.
void installAccessibility();

// Drops the interface made for object so far; the next question makes it
// anew. The interface is chosen when it is first made (Qt makes one as soon as
// a widget changes), so a tool button given its menu afterwards needs this.
void remakeAccessibleInterface(QObject& object);

// A caption as spoken: without its access key ("(&O)" or a lone "&") and
// without the trailing "..." of a command that opens a dialog.
QString spokenCaption(QString caption);

} // namespace platform
