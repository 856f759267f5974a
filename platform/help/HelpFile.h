// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One Qt help file (.qch), opened read-only through a help engine whose collection
// lives in a temporary folder of its own: the program's folder may not be writable.
// Pages are qthelp:// URLs. GUI thread only.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class QHelpEngine;

namespace platform {

class HelpFile {
public:
    HelpFile();
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    // Opens the help file; false (and error()) when it is missing or unreadable.
    bool open(const QString& path);
    bool isOpen() const { return engine_ != nullptr; }
    QString path() const { return path_; }
    QString error() const { return error_; }

    // The page that the identifier "N" names; empty when the map has none.
    QUrl pageForContext(int context) const;
    // The pages of a keyword of the keyword index, in index order.
    QList<QUrl> pagesForKeyword(const QString& keyword) const;
    // The page topic + ".htm"; empty when the file holds no such page.
    QUrl pageForTopic(const QString& topic) const;
    // The start page, index.htm.
    QUrl startPage() const;

    QByteArray fileData(const QUrl& url) const;
    QHelpEngine* engine() const { return engine_.get(); }

private:
    QString path_;
    QString error_;
    QString pageRoot_; // qthelp://namespace/virtual-folder/
    std::unique_ptr<QTemporaryDir> collectionDir_;
    std::unique_ptr<QHelpEngine> engine_;
};

} // namespace platform
