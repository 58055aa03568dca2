#include "app/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString ManualRoot = QStringLiteral(":/manual/");
const QString ContentsPage = QStringLiteral("index.md");

QUrl pageUrl(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/manual/") + file);
}
} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Mivora Help"));
    resize(760, 620);

    // The contents page first, then the others in the order it links them.
    QStringList files{ContentsPage};
    QFile contents(ManualRoot + ContentsPage);
    if (contents.open(QIODevice::ReadOnly)) {
        static const QRegularExpression link(QStringLiteral("\\]\\(([a-z0-9-]+\\.md)\\)"));
        for (const QRegularExpressionMatch &m : link.globalMatch(QString::fromUtf8(contents.readAll())))
            if (!files.contains(m.captured(1)))
                files << m.captured(1);
    }
    for (const QString &f : QDir(ManualRoot).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        if (!files.contains(f))
            files << f;
    for (const QString &f : files) {
        QFile file(ManualRoot + f);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QString title = text.section(u'\n', 0, 0);
        title.remove(QRegularExpression(QStringLiteral("^#+\\s*")));
        m_pages.append({f, title, text});
    }

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setAccessibleName(QString(caption).remove(u'&'));
        bar->addWidget(b);
        return b;
    };
    m_back = button(QStringLiteral("btnHelpBack"), tr("&Back"));
    m_forward = button(QStringLiteral("btnHelpForward"), tr("&Forward"));
    m_home = button(QStringLiteral("btnHelpContents"), tr("&Contents"));
    bar->addSpacing(16);
    auto *searchLabel = new QLabel(tr("&Search:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtHelpSearch"));
    m_search->setAccessibleName(tr("Search the manual"));
    m_search->setPlaceholderText(tr("Words to find"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    bar->addWidget(searchLabel);
    bar->addWidget(m_search, 1);
    layout->addLayout(bar);

    auto *split = new QSplitter(this);
    m_results = new QListWidget(split);
    m_results->setObjectName(QStringLiteral("lstHelpResults"));
    m_results->setAccessibleName(tr("Pages found"));
    m_browser = new QTextBrowser(split);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(tr("Manual page"));
    m_browser->setOpenExternalLinks(true);
    split->addWidget(m_results);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 580});
    m_results->hide();
    layout->addWidget(split, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, this, [this] { openPage(ContentsPage); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        openPage(item->data(Qt::UserRole).toString(), m_search->text());
    });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        openPage(item->data(Qt::UserRole).toString(), m_search->text());
    });
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
}

void HelpWindow::openPage(const QString &file, const QString &highlight)
{
    m_browser->setSource(pageUrl(file), QTextDocument::MarkdownResource);
    if (highlight.isEmpty())
        return;
    // Moves to the first word found, so that it is in view and selected.
    const QString first = highlight.split(u' ', Qt::SkipEmptyParts).value(0);
    m_browser->moveCursor(QTextCursor::Start);
    m_browser->find(first);
}

void HelpWindow::showContents()
{
    openPage(ContentsPage);
    show();
    raise();
    activateWindow();
}

void HelpWindow::showSearch()
{
    if (m_browser->source().isEmpty())
        openPage(ContentsPage);
    show();
    raise();
    activateWindow();
    m_search->setFocus();
    m_search->selectAll();
}

QStringList HelpWindow::search(const QString &words) const
{
    const QStringList wanted = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList found;
    if (wanted.isEmpty())
        return found;
    for (const Page &page : m_pages) {
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&page](const QString &w) {
            return page.text.contains(w, Qt::CaseInsensitive);
        });
        if (all)
            found << page.file;
    }
    return found;
}

void HelpWindow::runSearch()
{
    m_results->clear();
    const QStringList found = search(m_search->text());
    for (const QString &file : found) {
        auto *item = new QListWidgetItem(pageTitle(file), m_results);
        item->setData(Qt::UserRole, file);
    }
    if (found.isEmpty())
        (new QListWidgetItem(tr("Nothing found"), m_results))->setFlags(Qt::NoItemFlags);
    m_results->show();
    if (!found.isEmpty()) {
        m_results->setCurrentRow(0);
        openPage(found.first(), m_search->text());
    }
}

QString HelpWindow::currentPage() const
{
    return QFileInfo(m_browser->source().path()).fileName();
}

QString HelpWindow::pageTitle(const QString &page) const
{
    for (const Page &p : m_pages)
        if (p.file == page)
            return p.title;
    return QString();
}
