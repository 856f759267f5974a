// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/help/HelpWindow.h"

#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpResolve.h"

#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace platform {

namespace {
// Tab positions; they must match the insertTab order in the constructor.
constexpr int contentsTab = 0;
constexpr int indexTab = 1;

// Searches depth-first, parents before children, and returns the first entry whose URL without its
// fragment equals page; returns an invalid index when none matches.
QModelIndex findPage(const QHelpContentModel& model, const QModelIndex& parent, const QUrl& page)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QHelpContentItem* item = model.contentItemAt(index);
        if (item && item->url().adjusted(QUrl::RemoveFragment) == page)
            return index;
        if (const QModelIndex found = findPage(model, index, page); found.isValid())
            return found;
    }
    return {};
}
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // The program ends with its main window, even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The widgets are made without parents; the layouts and the splitter below take them over.
    browser_ = new HelpBrowser;
    contents_ = new QTreeView;
    contents_->setHeaderHidden(true);
    indexLookup_ = new QLineEdit;
    indexLookup_->setPlaceholderText(tr("キーワードを入力"));
    index_ = new QListView;
    index_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* indexPane = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(indexLookup_);
    indexLayout->addWidget(index_);

    tabs_ = new QTabWidget;
    tabs_->insertTab(contentsTab, contents_, tr("目次"));
    tabs_->insertTab(indexTab, indexPane, tr("キーワード"));

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // The browser takes all extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 620});

    auto* tools = new QToolBar;
    tools->addAction(tr("戻る"), browser_, &QTextBrowser::backward);
    tools->addAction(tr("進む"), browser_, &QTextBrowser::forward);
    // Does nothing when there is no start page, since showPage ignores an empty URL.
    tools->addAction(tr("ホーム"), this, [this] { showPage(file_.startPage()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(splitter);

    // Both signals are connected so that a single click and keyboard activation both open an
    // entry.
    connect(contents_, &QAbstractItemView::activated, this, &HelpWindow::openContentsEntry);
    connect(contents_, &QAbstractItemView::clicked, this, &HelpWindow::openContentsEntry);
    connect(index_, &QAbstractItemView::activated, this, &HelpWindow::openIndexEntry);
    connect(indexLookup_, &QLineEdit::textChanged, this, &HelpWindow::showIndexAt);
    // Return opens whichever entry the lookup last selected in the index.
    connect(indexLookup_, &QLineEdit::returnPressed, this, [this] { openIndexEntry(index_->currentIndex()); });
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::markInContents);

    resize(880, 620);
    updateTitle();
}

HelpWindow::~HelpWindow()
{
    // The views must let go of the engine's models before the engine goes.
    contents_->setModel(nullptr);
    index_->setModel(nullptr);
}

void HelpWindow::showRequest(const HelpRequest& request)
{
    // The file is reopened only when it is not open or a different path is asked for; a file that
    // failed to open stays unopened and is tried again on the next request.
    if (!file_.isOpen() || file_.path() != request.helpFile)
        openHelpFile(request.helpFile);
    const HelpAnswer answer = resolveHelpRequest(file_, request);
    if (!answer.message.isEmpty()) {
        showMessage(answer.message);
    } else {
        // A keyword answer may carry an index but no page, which leaves the current page in place.
        if (!answer.page.isEmpty())
            showPage(answer.page);
        if (answer.showIndex)
            showIndexAt(answer.indexKeyword);
        else
            tabs_->setCurrentIndex(contentsTab);
    }
    // The window comes to the front even when only a message is shown.
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::currentPage() const
{
    // While a message is shown, the browser's source is not a help page, so no page is reported.
    return message_.isEmpty() ? browser_->source() : QUrl();
}

bool HelpWindow::indexShown() const
{
    return tabs_->currentIndex() == indexTab;
}

QString HelpWindow::indexKeyword() const
{
    return indexLookup_->text();
}

void HelpWindow::openHelpFile(const QString& path)
{
    // The views and the browser let go of the old engine's models and file before open() replaces
    // the engine; if open fails they stay detached.
    contents_->setModel(nullptr);
    index_->setModel(nullptr);
    browser_->setHelpFile(nullptr);
    if (!file_.open(path))
        return;
    QHelpEngine* engine = file_.engine();
    contents_->setModel(engine->contentModel());
    index_->setModel(engine->indexModel());
    // The signals are connected before the models are built so that their signals are not missed;
    // the page shown meanwhile is then marked in the contents, and the index is filtered again
    // when its tab is current.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, contents_, &QTreeView::expandAll);
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] { markInContents(browser_->source()); });
    connect(engine->indexModel(), &QHelpIndexModel::indexCreated, this, [this] {
        if (indexShown())
            showIndexAt(indexLookup_->text());
    });
    engine->contentModel()->createContents(QString());
    engine->indexModel()->createIndex(QString());
    // The browser reads from the file only once its engine is set up.
    browser_->setHelpFile(&file_);
}

void HelpWindow::showPage(const QUrl& page)
{
    if (page.isEmpty())
        return;
    // The message is cleared before setSource so that the sourceChanged handlers treat the new
    // source as a page.
    message_.clear();
    browser_->setSource(page);
    updateTitle();
}

void HelpWindow::showMessage(const QString& text)
{
    message_ = text;
    // The text is HTML-escaped so it shows exactly as written.
    browser_->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(tr("ヘルプを表示できません"), text.toHtmlEscaped()));
    updateTitle();
}

void HelpWindow::showIndexAt(const QString& keyword)
{
    tabs_->setCurrentIndex(indexTab);
    if (indexLookup_->text() != keyword) {
        // Setting the text calls this method again with equal text, which then filters; when the
        // text is already equal, the method goes straight on to filtering.
        indexLookup_->setText(keyword); // comes back here through textChanged
        return;
    }
    auto* model = qobject_cast<QHelpIndexModel*>(index_->model());
    // There is no model while no file is open; the indexCreated handler runs the lookup again when
    // the index tab is current.
    if (!model)
        return;
    const QModelIndex first = model->filter(keyword);
    if (first.isValid())
        index_->setCurrentIndex(first);
}

void HelpWindow::openIndexEntry(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Uses the keyword text of the entry and opens its first page.
    const QList<QUrl> pages = file_.pagesForKeyword(index.data().toString());
    if (!pages.isEmpty())
        showPage(pages.first());
}

void HelpWindow::openContentsEntry(const QModelIndex& index)
{
    auto* model = qobject_cast<QHelpContentModel*>(contents_->model());
    if (!model)
        return;
    if (QHelpContentItem* item = model->contentItemAt(index))
        showPage(item->url());
}

void HelpWindow::markInContents(const QUrl& page)
{
    auto* model = qobject_cast<QHelpContentModel*>(contents_->model());
    // Selection is skipped while a message replaces the page.
    if (!model || !message_.isEmpty())
        return;
    const QModelIndex index = findPage(*model, QModelIndex(), page.adjusted(QUrl::RemoveFragment));
    if (index.isValid())
        contents_->setCurrentIndex(index);
}

void HelpWindow::updateTitle()
{
    // The title shows the document's title, or only the window's name while a message is shown or
    // the page has no title.
    const QString page = message_.isEmpty() ? browser_->documentTitle() : QString();
    setWindowTitle(page.isEmpty() ? tr("ヘルプ") : tr("ヘルプ - %1").arg(page));
}

} // namespace platform
