#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

// The manual: the Markdown pages compiled into the program under :/manual, shown one at
// a time with their links and pictures, and a search over all of them.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the window on the contents page (Help > Contents, F1).
    void showContents();
    // Shows the window with the keyword box ready (Help > Keyword Search...).
    void showSearch();

    // The pages that hold every word of words (any case), in the contents' order; each
    // as its file name ("texts.md").
    QStringList search(const QString &words) const;
    // Runs search() for the box's words and lists the pages found.
    void runSearch();
    // The page shown, as its file name.
    QString currentPage() const;
    QString pageTitle(const QString &page) const;

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *results() const { return m_results; }

private:
    struct Page
    {
        QString file;
        QString title;
        QString text;
    };
    void openPage(const QString &file, const QString &highlight = QString());

    QList<Page> m_pages;
    QTextBrowser *m_browser;
    QLineEdit *m_search;
    QListWidget *m_results;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_home;
};
