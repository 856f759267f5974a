// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A text browser that reads qthelp:// pages and their style sheets and images
// from a help file. GUI thread only.

#include <QTextBrowser>

namespace platform {

class HelpFile;

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // The file pages come from; nullptr while none is open. Not owned.
    void setHelpFile(const HelpFile* file) { file_ = file; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const HelpFile* file_ = nullptr;
};

} // namespace platform
