// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The application's help system: context help by number, keyword help through the
// help file's keyword index and topic help by page name. Every request goes to one
// viewer, by default our help window, which is created on first use and reused.
// GUI thread only.

#include "platform/help/HelpRequest.h"

#include <QString>

#include <optional>

namespace platform {

// Whatever shows help. The default one is the help window.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void show(const HelpRequest& request) = 0;
};

// The help file opens at the page that its map gives for the context number.
void contextHelp(int context, const QString& helpFile);
// The help file opens at the page of the keyword, at its start page for the empty
// keyword, and at its keyword index when no keyword matches.
void keywordHelp(const QString& keyword, const QString& helpFile);
// The help file opens at the page topic + ".htm".
void topicHelp(const QString& topic, const QString& helpFile);

// The request made last since the program started (or since resetLastHelpRequest).
std::optional<HelpRequest> lastHelpRequest();
void resetLastHelpRequest();

class HelpWindow;
// The help window once the first request has made it; nullptr before.
HelpWindow* helpWindow();

// Replaces the viewer; nullptr restores the help window. The caller keeps ownership.
void setHelpViewer(HelpViewer* viewer);

} // namespace platform
