// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/help/HelpBrowser.h"

#include "platform/help/HelpFile.h"

#include <QImage>
#include <QTextDocument>

namespace platform {

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    // Links are followed inside this browser, so they also pass through loadResource below.
    setOpenExternalLinks(false);
}

// Only qthelp URLs, and only while a file is set, come from the help file; HTML and style sheets
// are decoded as UTF-8, images are decoded, and other kinds are returned as raw bytes.
QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() != QLatin1String("qthelp") || !file_)
        return QTextBrowser::loadResource(type, name);
    const QByteArray bytes = file_->fileData(name);
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    if (type == QTextDocument::ImageResource)
        return QImage::fromData(bytes);
    return bytes;
}

} // namespace platform
