#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "TestRegistry.h"
#include "app/Application.h"
#include "app/CommandTable.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "common/PreferenceStore.h"
#include "ui/Dialogs.h"

class TestHelpWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_dataHome;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferenceStore::setFileOverride(m_dir->filePath(QStringLiteral("Mivora.conf")));
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    }
    void cleanup()
    {
        PreferenceStore::setFileOverride(QString());
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    void f1OpensTheContentsAndKeywordSearchFindsAPage()
    {
        ScriptedDialogs dialogs;
        std::unique_ptr<MivoraWindows> run = StartMivora();
        TfrmMivora &main = *run->frmMivora;
        emit run->frmSplash->clicked();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(main.findChild<HelpWindow *>(), nullptr);

        QTest::keyClick(&main, Qt::Key_F1);
        auto *help = main.findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentPage(), QStringLiteral("index.md"));
        // Shown as Markdown: the links are links, not their source.
        const QString shown = help->browser()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Printing and calibration")));
        QVERIFY2(!shown.contains(QStringLiteral("](")) && !shown.startsWith(u'#'), qPrintable(shown.left(200)));

        // Help > Keyword Search...: the words typed and Enter list the pages and show the first.
        help->hide();
        main.commands().action(QStringLiteral("mnuKeywordSearch"))->trigger();
        QVERIFY(help->isVisible());
        QTRY_VERIFY(help->searchBox()->hasFocus());
        QTest::keyClicks(help->searchBox(), QStringLiteral("calibration target"));
        QTest::keyClick(help->searchBox(), Qt::Key_Return);
        QCOMPARE(help->results()->count(), 1);
        QCOMPARE(help->results()->item(0)->text(), QStringLiteral("Printing and calibration"));
        QCOMPARE(help->currentPage(), QStringLiteral("printing.md"));
        QCOMPARE(help->browser()->textCursor().selectedText().toLower(), QStringLiteral("calibration"));

        help->searchBox()->setText(QStringLiteral("xyzzy"));
        help->runSearch();
        QCOMPARE(help->results()->count(), 1);
        QCOMPARE(help->results()->item(0)->flags(), Qt::NoItemFlags);
    }

    void searchNeedsEveryWord_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("one page") << "rubber band" << QStringList{"texts.md"};
        QTest::newRow("any case") << "CUE SHEET Playlist" << QStringList{"wizard.md"};
        // "template" is on three pages, "seconds" on one of them only.
        QTest::newRow("all words") << "template seconds" << QStringList{"files.md"};
        QTest::newRow("in the contents' order") << "recovery" << QStringList{"index.md", "files.md"};
        QTest::newRow("a word nowhere") << "calibration xyzzy" << QStringList{};
        QTest::newRow("blank") << "   " << QStringList{};
    }
    void searchNeedsEveryWord()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, pages);
        HelpWindow help;
        QCOMPARE(help.search(words), pages);
    }

    // Every page the contents name is compiled in, and every link and picture of every
    // page leads to a file that is there too.
    void everyLinkAndPictureOfTheManualIsCompiledIn()
    {
        const QStringList pages = QDir(QStringLiteral(":/manual")).entryList({QStringLiteral("*.md")});
        QVERIFY(pages.size() >= 9);
        static const QRegularExpression target(QStringLiteral("\\]\\(([^)#]+)\\)"));
        int pictures = 0;
        for (const QString &page : pages) {
            QFile file(QStringLiteral(":/manual/") + page);
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const QRegularExpressionMatch &m : target.globalMatch(QString::fromUtf8(file.readAll()))) {
                const QString path = QDir::cleanPath(QStringLiteral(":/manual/") + m.captured(1));
                if (path.endsWith(QLatin1String(".png"))) {
                    QVERIFY2(!QImage(path).isNull(), qPrintable(page + u' ' + path));
                    ++pictures;
                } else {
                    QVERIFY2(QFile::exists(path), qPrintable(page + u' ' + path));
                }
            }
        }
        QVERIFY(pictures >= 8);
    }
};

MIVORA_TEST(TestHelpWindow)
#include "TestHelpWindow.moc"
