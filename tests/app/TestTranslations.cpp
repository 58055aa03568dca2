#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

#include <memory>

#include "TestRegistry.h"
#include "app/Application.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "common/PreferenceStore.h"
#include "editor/AlignmentDialog.h"
#include "editor/DefaultStylesDialog.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ElementStore.h"
#include "editor/PropertyPages.h"
#include "editor/UnitSystem.h"
#include "elements/PictureElement.h"
#include "printing/PreflightDialog.h"
#include "printing/TfrmCalibration.h"
#include "printing/TfrmPrinting.h"
#include "ui/Dialogs.h"
#include "wizard/CoverWizard.h"
#include "wizard/WizardPages.h"

namespace {
QStringList menuTitles(TfrmMivora &main)
{
    QStringList titles;
    for (QAction *a : main.commands().mnuWendral->actions())
        titles << a->text();
    return titles;
}

// Every command's caption by its name.
QHash<QString, QString> captions(TfrmMivora &main)
{
    QHash<QString, QString> byName;
    for (const QString &name : main.commands().names())
        byName.insert(name, main.commands().action(name)->text());
    return byName;
}

QChar accelerator(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// A picture of the file `path` on the front cover.
ImageSlotRecord Picture(const QString &path)
{
    ImageSlotRecord p;
    p.ImageFileName = path;
    p.ImageType = 4;
    p.FitStyle = 5;
    p.WidthInches = 2.0f;
    p.HeightInches = 2.0f;
    p.WidthCm = 5.08f;
    p.HeightCm = 5.08f;
    p.XPosInches = 0.5f;
    p.YPosInches = 0.5f;
    p.XPosCm = 1.27f;
    p.YPosCm = 1.27f;
    p.Cover = CoverKind::Front;
    p.zoom = 0.75f;
    return p;
}

// What a translation must keep of its source: the places (%1, %2 ...) its arguments
// go to, an accelerator key when the source has one, and the line breaks.
QString Mismatch(const QString &source, const QString &translation)
{
    static const QRegularExpression place(QStringLiteral("%(\\d+)"));
    const auto places = [](const QString &s) {
        QSet<QString> found;
        for (auto it = place.globalMatch(s); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    static const QRegularExpression key(QStringLiteral("&[^&\\s]"));
    const auto hasKey = [](QString s) { return s.remove(QStringLiteral("&&")).contains(key); };
    if (places(source) != places(translation))
        return QStringLiteral("places");
    if (hasKey(source) != hasKey(translation))
        return QStringLiteral("accelerator");
    if (source.count(u'\n') != translation.count(u'\n'))
        return QStringLiteral("line breaks");
    return QString();
}

// The accelerator keys that two controls of one window share, as "window: a b" by the
// controls' names or places (the same in every language). Buttons, check boxes and labels with a
// buddy count; a control hidden on purpose does not.
QSet<QString> SharedKeys(const QList<QWidget *> &windows)
{
    QSet<QString> shared;
    for (QWidget *window : windows) {
        QHash<QChar, QString> taken;
        QList<QWidget *> controls = window->findChildren<QWidget *>();
        for (QWidget *w : controls) {
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                text = b->text();
            else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
                text = l->text();
            const QChar key = accelerator(QString(text).remove(QStringLiteral("&&")));
            if (key.isNull() || w->isHidden())
                continue;
            QString name = w->objectName();
            if (name.isEmpty() && w->parent())
                name = w->parent()->objectName() + u'#' + QString::number(w->parent()->children().indexOf(w));
            if (taken.contains(key)) {
                QStringList pair{taken.value(key), name};
                pair.sort();
                shared.insert(window->objectName() + QStringLiteral(": ") + pair.join(u' '));
            } else {
                taken.insert(key, name);
            }
        }
    }
    return shared;
}

const QStringList GermanMenus{"&Datei", "&Bearbeiten", "A&nsicht", "&Einfügen", "&Ausrichten", "&?"};
const QStringList EnglishMenus{"&File", "&Edit", "&View", "&Insert", "&Align", "&?"};
} // namespace

class TestTranslations : public QObject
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

    // The desktop's locale picks the language: run once as set up (English) and once by
    // CTest with LANG=de_DE.UTF-8 and LANGUAGE=de (app_german).
    void desktopLocaleChoosesTheLanguage()
    {
        ScriptedDialogs dialogs;
        const Translations translations;
        const bool german = qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("de"))
                            || qEnvironmentVariable("LANG").startsWith(QLatin1String("de"));
        QCOMPARE(translations.language().left(2), german ? QStringLiteral("de") : QString());
        std::unique_ptr<MivoraWindows> run = StartMivora();
        QCOMPARE(menuTitles(*run->frmMivora), german ? GermanMenus : EnglishMenus);
        QCOMPARE(run->frmSplash->windowTitle(),
                 german ? QStringLiteral("Willkommen bei Mivora") : QStringLiteral("Welcome to Mivora"));
        const auto says = [german](const QString &text, const char *english, const char *inGerman) {
            return text.contains(QString::fromUtf8(german ? inGerman : english));
        };

        // The messages of the lower folders: a picture file that is no picture and one
        // that is gone, as the editor loads them and as the check lists them.
        TfrmMivora &main = *run->frmMivora;
        EditorContext &ed = main.editor();
        QFile bad(m_dir->filePath(QStringLiteral("bad.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("no picture at all") > 0);
        bad.close();
        CoverDocument doc;
        doc.ImageSlots[0] = Picture(bad.fileName());
        doc.ImageSlots[1] = Picture(m_dir->filePath(QStringLiteral("gone.jpg")));
        LoadDocument(ed, doc, QString());
        PictureElement *refused = ed.elements().ImageElement(0);
        QVERIFY(refused);
        QVERIFY2(says(refused->LoadError(), "The picture file", "Die Bilddatei"), qPrintable(refused->LoadError()));

        QAction *check = main.commands().action(QStringLiteral("mnuCheckCover"));
        QVERIFY(check && check->isEnabled());
        check->trigger();
        auto *list = main.findChild<TfrmPreflight *>(QStringLiteral("frmPreflight"));
        QVERIFY(list);
        QVERIFY(says(list->windowTitle(), "Check cover", "Cover prüfen"));
        QVERIFY2(says(list->lblSummary->text(), "may not come out", "nicht wie gewünscht"), qPrintable(list->lblSummary->text()));
        QStringList problems;
        for (int i = 0; i < list->lstProblems->count(); ++i)
            problems << list->lstProblems->item(i)->text();
        QVERIFY2(says(problems.join(u'\n'), "on the front cover cannot be found", "auf der Vorderseite wurde nicht gefunden"),
                 qPrintable(problems.join(u'\n')));

        // Each property page: the text page's label and tip, the picture page's label and
        // fit, and the position boxes' unit.
        const auto labelsOn = [](QWidget *page) {
            QStringList texts;
            for (const QLabel *l : page->findChildren<QLabel *>())
                texts << l->text();
            return texts.join(u'|');
        };
        QVERIFY2(says(labelsOn(ed.pages().tabText()), "Background:", "Hintergrund:"),
                 qPrintable(labelsOn(ed.pages().tabText())));
        QVERIFY(says(ed.pages().txtText()->toolTip(), "Insert here the text", "Geben Sie hier den Text ein"));
        QVERIFY2(says(labelsOn(ed.pages().TabImage()), "Fit the image to:", "Bild einpassen in:"),
                 qPrintable(labelsOn(ed.pages().TabImage())));
        QComboBox *fit = ed.pages().cmbFitTo();
        QVERIFY(fit && fit->count() > 1);
        QVERIFY(says(fit->itemText(1), "front cover", "Vorderseite"));
        ed.units().setUnitInches(true);
        QCOMPARE(ed.pages().SpinX()->suffix(), german ? QStringLiteral(" Zoll") : QStringLiteral(" in"));

        // The undo history's step, named by the editor.
        main.commands().action(QStringLiteral("mnuInsertText"))->trigger();
        QCOMPARE(main.commands().action(QStringLiteral("mnuUndo"))->text(),
                 german ? QStringLiteral("&Rückgängig: Einfügen") : QStringLiteral("&Undo Insert"));
    }

    // Every message of every .ts file keeps its source's places, key and lines.
    void translationsKeepPlacesKeysAndLines()
    {
        const QDir folder(QStringLiteral(MIVORA_FIXTURES_DIR "/../../translations"));
        const QStringList files = folder.entryList({QStringLiteral("mivora_*.ts")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QStringList wrong;
        int messages = 0;
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString context, source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("name"))
                    context = xml.readElementText();
                else if (xml.name() == QLatin1String("source"))
                    source = xml.readElementText();
                else if (xml.name() == QLatin1String("translation")) {
                    ++messages;
                    const QString why = Mismatch(source, xml.readElementText());
                    if (!why.isEmpty())
                        wrong << QStringLiteral("%1 %2 (%3): %4").arg(name, context, why, source);
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(name + u' ' + xml.errorString()));
        }
        QVERIFY(messages > 500);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The dialogs in German share no accelerator key that their English captions keep
    // apart.
    void germanDialogsKeepTheirKeysApart()
    {
        ScriptedDialogs dialogs;
        const auto sharedKeys = [] {
            std::unique_ptr<MivoraWindows> run = StartMivora();
            TPrintSettings settings;
            PrintingHooks hooks;
            hooks.settings = &settings;
            hooks.unitIsCm = [] { return true; };
            QWidget window;
            PrintJobs jobs(hooks, &window);
            TfrmPrinting printing(jobs, &window);
            TfrmCalibration calibration(jobs, &window);
            TfrmAlignment alignment(run->frmMivora->editor());
            TCoverWizard &wizard = *run->coverWizard;
            return SharedKeys({&printing, &calibration, &alignment, run->frmDefaultStyles.get(),
                               wizard.frmWizard1(), wizard.frmWizard2(), wizard.frmWizard3()});
        };
        const QSet<QString> english = sharedKeys();
        const Translations translations(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(translations.language().left(2), QStringLiteral("de"));
        QStringList german = (sharedKeys() - english).values();
        german.sort();
        QVERIFY2(german.isEmpty(), qPrintable(german.join(u'\n')));
    }

    // Every caption of the menus and the toolbar has its German text, and no two items
    // of one menu share an accelerator key.
    void germanCoversEveryCommandWithDistinctKeys()
    {
        ScriptedDialogs dialogs;
        QHash<QString, QString> english;
        {
            std::unique_ptr<MivoraWindows> run = StartMivora();
            english = captions(*run->frmMivora);
        }
        const Translations translations(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(translations.language().left(2), QStringLiteral("de"));
        std::unique_ptr<MivoraWindows> run = StartMivora();
        TfrmMivora &main = *run->frmMivora;
        const QHash<QString, QString> german = captions(main);
        // The same word in both languages, and the toolbar's button of it, which shows
        // the menu item's action; file names.
        const QSet<QString> same{"mnuInsertText", "mnuHelp", "mnuRecent1", "mnuRecent2", "mnuRecent3",
                                 "mnuRecent4", "mnuRecent5", "mnuRecent6", "mnuRecent7", "mnuRecent8",
                                 "btnInsertText"};
        QStringList untranslated;
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            if (!same.contains(it.key()) && german.value(it.key()) == it.value())
                untranslated << it.key() + u'=' + it.value();
        untranslated.sort();
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u' ')));

        QList<QMenu *> menus{main.commands().txtMenu};
        for (QMenu *m : main.findChildren<QMenu *>())
            menus << m;
        QWidget *bar = main.commands().mnuWendral;
        QList<QList<QAction *>> groups{bar->actions()};
        for (QMenu *m : menus)
            groups << m->actions();
        for (const QList<QAction *> &group : groups) {
            QHash<QChar, QString> taken;
            for (QAction *a : group) {
                const QChar key = accelerator(a->text());
                if (a->isSeparator() || key.isNull() || !a->isVisible())
                    continue;
                QVERIFY2(!taken.contains(key), qPrintable(taken.value(key) + QStringLiteral(" and ") + a->text()));
                taken.insert(key, a->text());
            }
        }
        auto *covers = main.findChild<QTabWidget *>(QStringLiteral("pagCover"));
        QVERIFY(covers);
        QCOMPARE(covers->tabText(0), QStringLiteral("CD-Vorderseite"));
    }
};

MIVORA_TEST(TestTranslations)
#include "TestTranslations.moc"
