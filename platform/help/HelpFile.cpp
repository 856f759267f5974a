// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/help/HelpFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>

namespace platform {

namespace {

QList<QUrl> urlsOf(const QList<QHelpLink>& links)
{
    QList<QUrl> urls;
    for (const QHelpLink& link : links)
        urls.append(link.url);
    return urls;
}

} // namespace

HelpFile::HelpFile() = default;
HelpFile::~HelpFile() = default;

// Every field is cleared first, so a failed open leaves isOpen false and error() set, with the
// previous engine and folder already gone.
bool HelpFile::open(const QString& path)
{
    // The engine goes before the folder that holds its collection, the same order the member
    // declarations give on destruction.
    engine_.reset();
    collectionDir_.reset();
    path_ = path;
    error_.clear();
    pageRoot_.clear();

    if (!QFileInfo(path).isFile()) {
        error_ = QCoreApplication::translate("platform::HelpFile", "ヘルプ ファイル %1 が見つかりません。").arg(path);
        return false;
    }
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        error_ = QCoreApplication::translate("platform::HelpFile", "ヘルプ ファイル %1 を開けません: %2")
                     .arg(path, dir->errorString());
        return false;
    }
    auto engine = std::make_unique<QHelpEngine>(dir->filePath(QStringLiteral("help.qhc")));
    engine->setReadOnly(false); // the collection is ours and registers the file
    // An empty namespace means the file is not a readable help file.
    const QString ns = QHelpEngineCore::namespaceName(path);
    if (ns.isEmpty() || !engine->setupData() || !engine->registerDocumentation(path)) {
        // Falls back to a generic wording when the engine reports no error.
        const QString reason = engine->error().isEmpty()
                                   ? QCoreApplication::translate("platform::HelpFile", "形式が正しくありません")
                                   : engine->error();
        error_ =
            QCoreApplication::translate("platform::HelpFile", "ヘルプ ファイル %1 を開けません: %2").arg(path, reason);
        return false;
    }
    const QList<QUrl> files = engine->files(ns, QString(), QStringLiteral("htm"));
    if (!files.isEmpty()) {
        // Every page lies in the file's one virtual folder: qthelp://ns/folder/page.htm
        const QString folder = files.first().path().section(u'/', 1, 1);
        pageRoot_ = QStringLiteral("qthelp://%1/%2/").arg(ns, folder);
    }
    // These are kept only on success; on each failure return the local pointers free the folder
    // and the engine.
    collectionDir_ = std::move(dir);
    engine_ = std::move(engine);
    return true;
}

QUrl HelpFile::pageForContext(int context) const
{
    if (!engine_)
        return {};
    // The context number is looked up as its decimal identifier, for example 42 as "42"; only the
    // first document counts.
    const QList<QUrl> urls = urlsOf(engine_->documentsForIdentifier(QString::number(context)));
    return urls.isEmpty() ? QUrl() : urls.first();
}

QList<QUrl> HelpFile::pagesForKeyword(const QString& keyword) const
{
    if (!engine_ || keyword.isEmpty())
        return {};
    return urlsOf(engine_->documentsForKeyword(keyword));
}

QUrl HelpFile::pageForTopic(const QString& topic) const
{
    if (!engine_ || pageRoot_.isEmpty() || topic.isEmpty())
        return {};
    const QUrl url(pageRoot_ + topic + QStringLiteral(".htm"));
    // A page counts as present only if the engine returns data for it, so an empty page reads as
    // missing.
    if (!url.isValid() || engine_->fileData(url).isEmpty())
        return {};
    return url;
}

QUrl HelpFile::startPage() const
{
    // This is empty when no pages were found at open, because pageRoot_ is then empty.
    return pageForTopic(QStringLiteral("index"));
}

QByteArray HelpFile::fileData(const QUrl& url) const
{
    return engine_ ? engine_->fileData(url) : QByteArray();
}

} // namespace platform
