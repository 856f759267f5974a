// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which page a help request opens in a help file, or why it opens none.

#include "platform/help/HelpFile.h"
#include "platform/help/HelpRequest.h"

#include <QString>
#include <QUrl>

namespace platform {

struct HelpAnswer {
    QUrl page;              // the page to show; empty when none
    bool showIndex = false; // show the keyword index, looked up at indexKeyword
    QString indexKeyword;
    QString message; // why there is nothing to show; empty when there is

    friend bool operator==(const HelpAnswer&, const HelpAnswer&) = default;
};

// Context number → the page its identifier names. Keyword → its first page in the
// keyword index; the empty keyword → the start page; no match → the keyword index
// at that keyword, beside the start page. Topic → topic + ".htm".
HelpAnswer resolveHelpRequest(const HelpFile& file, const HelpRequest& request);

} // namespace platform
