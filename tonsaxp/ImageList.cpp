// SPDX-License-Identifier: GPL-2.0-or-later
#include "tonsaxp/ImageList.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>

#include <initializer_list>

namespace tonsaxp {

namespace {

// Renders our own drawing at the sizes a glyph is shown at, so the pixels do
// not depend on an icon-engine plugin.
QIcon renderSvg(const QString& resource, std::initializer_list<int> sides)
{
    QSvgRenderer renderer(resource);
    QIcon icon;
    for (const int side : sides) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A 16 x 16 glyph at 1, 1.5, 2 and 3 device pixels per pixel: Qt resamples the
// nearest size it holds, which blurs a 32-pixel drawing shown at 24.
QIcon svgGlyph(const QString& resource)
{
    return renderSvg(resource, {16, 24, 32, 48});
}

// The ordinary file and edit glyphs that fill the slots no command shows:
// the desktop theme's icon where there is one, else the style's.
QIcon stockGlyph(const char* themeName, QStyle::StandardPixmap fallback)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed;
    return QApplication::style()->standardIcon(fallback);
}

} // namespace

QList<QIcon> makeImageList()
{
    QList<QIcon> glyphs(kGlyphCount);
    glyphs[0] = stockGlyph("edit-cut", QStyle::SP_DialogDiscardButton);
    glyphs[1] = stockGlyph("edit-copy", QStyle::SP_FileLinkIcon);
    glyphs[2] = stockGlyph("edit-paste", QStyle::SP_DialogApplyButton);
    glyphs[3] = stockGlyph("edit-undo", QStyle::SP_ArrowBack);
    glyphs[4] = stockGlyph("edit-redo", QStyle::SP_ArrowForward);
    glyphs[5] = stockGlyph("edit-delete", QStyle::SP_TrashIcon);
    glyphs[6] = stockGlyph("document-new", QStyle::SP_FileIcon);
    glyphs[kGlyphOpen] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/open.svg"));
    glyphs[kGlyphSave] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/save.svg"));
    glyphs[9] = stockGlyph("document-print-preview", QStyle::SP_FileDialogContentsView);
    glyphs[10] = stockGlyph("edit-find", QStyle::SP_FileDialogDetailedView);
    glyphs[11] = stockGlyph("edit-find-replace", QStyle::SP_BrowserReload);
    glyphs[12] = stockGlyph("document-print", QStyle::SP_DriveFDIcon);
    glyphs[13] = stockGlyph("document-properties", QStyle::SP_FileDialogInfoView);
    glyphs[14] = stockGlyph("edit-select-all", QStyle::SP_FileDialogListView);
    glyphs[kGlyphPick] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/pick.svg"));
    glyphs[kGlyphCopy] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/copy.svg"));
    glyphs[kGlyphPaste] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/paste.svg"));
    glyphs[kGlyphHelp] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/help.svg"));
    glyphs[glyphOf(colour::Operation::Exchange)] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/exchange.svg"));
    glyphs[glyphOf(colour::Operation::Invert)] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/invert.svg"));
    glyphs[glyphOf(colour::Operation::Gray)] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/gray.svg"));
    glyphs[glyphOf(colour::Operation::InvertGray)] = svgGlyph(QStringLiteral(":/tonsaxp/glyphs/invgray.svg"));
    return glyphs;
}

QIcon programIcon()
{
    return renderSvg(QStringLiteral(":/tonsaxp/tonsaxp.svg"), {16, 32, 48, 128});
}

} // namespace tonsaxp
