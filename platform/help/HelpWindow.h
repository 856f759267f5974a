// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Our help window: the help file's contents and keyword index beside a browser
// that shows its pages. It opens the help file a request names (again only when
// the name changes) and reports a file it cannot open, or a page it cannot find,
// in its own page area. GUI thread only.

#include "platform/help/HelpFile.h"
#include "platform/help/HelpRequest.h"

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;
class QTabWidget;
class QTreeView;

namespace platform {

class HelpBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the page the request asks for and brings the window to the front.
    void showRequest(const HelpRequest& request);

    // What the window shows, for tests and scripts.
    QUrl currentPage() const;
    QString message() const { return message_; } // the failure shown; empty when a page is shown
    bool indexShown() const;                     // the keyword index tab is the current one
    QString indexKeyword() const;

private:
    void openHelpFile(const QString& path);
    void showPage(const QUrl& page);
    void showMessage(const QString& text);
    void showIndexAt(const QString& keyword);
    void openIndexEntry(const QModelIndex& index);
    void openContentsEntry(const QModelIndex& index);
    void updateTitle();
    void markInContents(const QUrl& page); // selects the page in the contents

    HelpFile file_;
    QString message_;
    QTabWidget* tabs_ = nullptr;
    QTreeView* contents_ = nullptr;
    QLineEdit* indexLookup_ = nullptr;
    QListView* index_ = nullptr;
    HelpBrowser* browser_ = nullptr;
};

} // namespace platform
