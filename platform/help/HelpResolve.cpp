// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/help/HelpResolve.h"

#include <QCoreApplication>

namespace platform {

namespace {

// Exactly one of page and message is set: the page when there is one, the message otherwise.
HelpAnswer pageOrMessage(const QUrl& page, const QString& message)
{
    HelpAnswer answer;
    if (page.isEmpty())
        answer.message = message;
    else
        answer.page = page;
    return answer;
}

HelpAnswer resolveKeyword(const HelpFile& file, const QString& keyword)
{
    if (!keyword.isEmpty()) {
        const QList<QUrl> pages = file.pagesForKeyword(keyword);
        if (!pages.isEmpty())
            return pageOrMessage(pages.first(), QString());
    }
    HelpAnswer answer;
    answer.page = file.startPage();
    // The index opens for any unmatched keyword, and for the empty keyword only when the file has
    // no start page.
    answer.showIndex = !keyword.isEmpty() || answer.page.isEmpty();
    answer.indexKeyword = keyword;
    return answer;
}

} // namespace

HelpAnswer resolveHelpRequest(const HelpFile& file, const HelpRequest& request)
{
    // A file that failed to open answers with its open error.
    if (!file.isOpen()) {
        HelpAnswer answer;
        answer.message = file.error();
        return answer;
    }
    switch (request.kind) {
    case HelpRequest::Kind::Context:
        // The message names the file and the context number that has no page.
        return pageOrMessage(
            file.pageForContext(request.context),
            QCoreApplication::translate("platform::HelpFile", "ヘルプ ファイル %1 には番号 %2 のトピックがありません。")
                .arg(file.path())
                .arg(request.context));
    case HelpRequest::Kind::Keyword:
        return resolveKeyword(file, request.text);
    case HelpRequest::Kind::Topic:
        return pageOrMessage(
            file.pageForTopic(request.text),
            QCoreApplication::translate("platform::HelpFile", "ヘルプ ファイル %1 にトピック %2.htm が見つかりません。")
                .arg(file.path(), request.text));
    }
    // Reached only for a kind outside the listed ones; the empty answer has neither a page nor a
    // message.
    return {};
}

} // namespace platform
