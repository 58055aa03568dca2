#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include "TestRegistry.h"
#include "wizard/TextTrackList.h"
#include "common/MivoraError.h"
#include "common/Preferences.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "document/CoverDocument.h"
#include "editor/EditorContext.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/Dialogs.h"
#include "wizard/CoverWizard.h"
#include "wizard/TrackImport.h"
#include "wizard/WizardPages.h"

namespace {
// A main window as far as the wizard sees it: the cover tabs with their panels at their
// on-screen sizes, the spine lines, the stretch handle and the position boxes; New as a
// stand-in, and the editor's own applying of a cover set, recording the calls in order.
struct Editor
{
    // Members are destroyed in reverse order, so the window and the child widgets it still owns go
    // after the editor context, the style table and the call list. The lambdas below capture this,
    // so an Editor must stay where it was built.
    QWidget window;
    EditorContext editor;
    UserTabs *covers = new UserTabs(&window);
    QWidget *front = new QWidget;
    QWidget *inside = new QWidget;
    QWidget *back = new QWidget;
    QWidget *lineLeft = new QWidget(back);
    QWidget *lineRight = new QWidget(back);
    UserTabs *pagEdit = new UserTabs(&window);
    QWidget *tabText = new QWidget;
    QWidget *tabImage = new QWidget;
    QDoubleSpinBox *spinX = new QDoubleSpinBox(&window);
    QDoubleSpinBox *spinY = new QDoubleSpinBox(&window);
    DefaultStyleTable styles;
    // pickStyle sets this index and typeText reads it, so a text gets the style picked last before
    // it.
    int style = 0;
    bool newAnswer = true;
    QStringList calls;
    TCoverWizard *wizard = nullptr;

    Editor()
    {
        covers->addTab(front, QStringLiteral("CD Front Cover"));
        covers->addTab(inside, QStringLiteral("CD Inside Cover"));
        covers->addTab(back, QStringLiteral("CD Back Cover"));
        // The panels and spine lines where the main window puts them on this screen.
        const int ppi = ScreenMetrics::pixelsPerInch();
        const TCoverDimensions &d = CoverDimensions();
        const auto px = [ppi](float inches) { return InchesToScreenPixels(inches, ppi, DefaultCoverZoom); };
        front->setFixedSize(px(d.FrontCoverWidth), px(d.FrontCoverHeight));
        inside->setFixedSize(px(d.InsideCoverWidth), px(d.InsideCoverHeight));
        back->setFixedSize(px(d.BackCoverWidth), px(d.BackCoverHeight));
        const TSpineLines lines = SpineLinePositions(ppi, DefaultCoverZoom, back->width(), d.LeftSpineWidth,
                                                     d.RightSpineWidth);
        lineLeft->setGeometry(lines.left, 0, 1, back->height());
        lineRight->setGeometry(lines.right, 0, 1, back->height());
        editor.covers().attach(covers, front, inside, back, lineLeft, lineRight);
        pagEdit->addTab(tabText, QStringLiteral("Text"));
        pagEdit->addTab(tabImage, QStringLiteral("Image"));
        for (QDoubleSpinBox *box : {spinX, spinY}) {
            box->setDecimals(1);
            box->setRange(-100, 100);
        }
        editor.pages().attach(pagEdit, tabText, tabImage, spinX, spinY);
        editor.selection().attach(new StretchHandle(&window), nullptr);
        for (int i = 0; i < DefaultStyleCount; ++i)
            styles[i] = BuiltInStyle(i);
        window.resize(800, 600);
        window.show();

        wizard = new TCoverWizard(editor, &window);
        WizardEditingOps ops = WizardOpsFromEditor(editor, &styles);
        ops.newCover = [this] {
            calls << QStringLiteral("new");
            if (newAnswer)
                editor.elements().RemoveAllElements();
            return newAnswer;
        };
        // The cover set goes in as the editor's own applying builds it, and is recorded.
        ops.applyCover = [this, apply = ops.applyCover](const CoverDocument &coverSet) {
            calls << QStringLiteral("apply");
            apply(coverSet);
        };
        wizard->setEditingOps(ops);
    }

    TfrmWizard1 *p1() const { return wizard->frmWizard1(); }
    TfrmWizard2 *p2() const { return wizard->frmWizard2(); }
    TfrmWizard3 *p3() const { return wizard->frmWizard3(); }

    // Starts the wizard, fills page 1 and walks to page 3.
    void runToPage3(const QString &title, const QString &author, const QString &tracks)
    {
        // Starting comes first because it empties the text fields. It also records "new", which is
        // why tests that compare the whole list clear calls afterwards.
        wizard->btnWizardClick();
        p1()->txtCDTitle->setText(title);
        p1()->txtCDAuthor->setText(author);
        p1()->txtCDTracks->setPlainText(tracks);
        p1()->btnNext->click();
        // Going on before page 2 is active could skip the filling of the spine texts.
        QVERIFY(QTest::qWaitForWindowActive(p2()));
        p2()->btnNext->click();
        QVERIFY(QTest::qWaitForWindowActive(p3()));
    }

    // The text elements of a cover, in slot order.
    QList<TextLabel *> textsOn(QWidget *panel) const
    {
        QList<TextLabel *> texts;
        for (int i = 0; i < ElementStore::TextSlots; ++i)
            if (TextLabel *t = editor.elements().TextElement(i); t && t->parentWidget() == panel)
                texts << t;
        return texts;
    }
};
} // namespace

class TestCoverWizard : public QObject
{
    Q_OBJECT

private slots:
    void pagesHaveTheirCaptionsAndSize()
    {
        // The pages exist as soon as the wizard is built, so they can be inspected without
        // starting it.
        Editor e;
        QCOMPARE(e.p1()->windowTitle(), QStringLiteral("Mivora Wizard  (1/3)"));
        QCOMPARE(e.p2()->windowTitle(), QStringLiteral("Mivora Wizard (2/3)"));
        QCOMPARE(e.p3()->windowTitle(), QStringLiteral("Mivora Wizard (3/3)"));
        // The casts give the three pages a common type, which the braced list needs.
        for (TWizardPage *page : {static_cast<TWizardPage *>(e.p1()), static_cast<TWizardPage *>(e.p2()),
                                  static_cast<TWizardPage *>(e.p3())}) {
            QCOMPARE(page->size(), QSize(482, 348));
            QVERIFY(page->windowFlags() & Qt::WindowStaysOnTopHint);
        }
        QCOMPARE(e.p1()->btnTitleFont->toolTip(), QStringLiteral("Set font for the CD Title"));
        QCOMPARE(e.p2()->btnImageBack->toolTip(), QStringLiteral("Insert an image on the back cover"));
        QVERIFY(e.p3()->btnFinish->font().bold());
    }

    void navigationDisablesTheMainWindowUntilCancelCloseOrFinish_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel on page 1") << 1 << "cancel";
        QTest::newRow("close box of page 2") << 2 << "close";
        QTest::newRow("escape on page 3") << 3 << "escape";
        QTest::newRow("finish") << 3 << "finish";
    }
    void navigationDisablesTheMainWindowUntilCancelCloseOrFinish()
    {
        QFETCH(int, page);
        QFETCH(QString, how);
        Editor e;
        e.wizard->btnWizardClick();
        QVERIFY(e.p1()->isVisible());
        QVERIFY(!e.window.isEnabled());
        TWizardPage *shown = e.p1();
        if (page >= 2) {
            e.p1()->btnNext->click();
            QVERIFY(e.p2()->isVisible() && !e.p1()->isVisible());
            shown = e.p2();
        }
        if (page == 3) {
            e.p2()->btnNext->click();
            QVERIFY(e.p3()->isVisible() && !e.p2()->isVisible());
            // Button1 is the way back to page 2. Going back and forward again shows that one page
            // at a time is visible in both directions.
            e.p3()->Button1->click();
            QVERIFY(e.p2()->isVisible() && !e.p3()->isVisible());
            e.p2()->btnNext->click();
            shown = e.p3();
        }
        // Changing pages hides one window and shows another; the main window must not be enabled
        // in between by the page that was hidden.
        QVERIFY(!e.window.isEnabled());
        if (how == "cancel")
            e.p1()->btnCancel->click();
        else if (how == "close")
            shown->close();
        else if (how == "escape")
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            e.p3()->btnFinish->click();
        QVERIFY(e.window.isEnabled());
        QVERIFY(!e.p1()->isVisible() && !e.p2()->isVisible() && !e.p3()->isVisible());
    }

    void cancelInNewStopsBeforeAnythingIsCleared()
    {
        Editor e;
        e.p1()->txtCDTitle->setText(QStringLiteral("Kept"));
        e.p2()->txtImageFront->setText(QStringLiteral("/tmp/kept.jpg"));
        e.newAnswer = false;
        e.wizard->btnWizardClick();
        QCOMPARE(e.calls, QStringList{QStringLiteral("new")});
        QVERIFY(!e.p1()->isVisible());
        QVERIFY(e.window.isEnabled());
        QCOMPARE(e.p1()->txtCDTitle->text(), QStringLiteral("Kept"));

        // A second run starts with the last run's fields.
        e.newAnswer = true;
        e.p3()->chkInfoBackCover->setChecked(false);
        e.wizard->btnWizardClick();
        QCOMPARE(e.p1()->txtCDTitle->text(), QStringLiteral("Kept"));
        QCOMPARE(e.p2()->txtImageFront->text(), QStringLiteral("/tmp/kept.jpg"));
        QVERIFY2(!e.p3()->chkInfoBackCover->isChecked(), "the check boxes keep their state");
    }

    void enterMovesTheFocusAndIsSwallowed()
    {
        Editor e;
        e.wizard->btnWizardClick();
        // Keyboard focus goes to a widget only in an active window, so the focus checks depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(e.p1()));
        e.p1()->txtCDTitle->setFocus();
        QTest::keyClick(e.p1()->txtCDTitle, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.p1()->txtCDAuthor);
        QTest::keyClick(e.p1()->txtCDAuthor, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), e.p1()->txtCDTracks);
        // The track list takes several lines, so Return inside it starts a new line instead of
        // moving on.
        QTest::keyClicks(e.p1()->txtCDTracks, QStringLiteral("a"));
        QTest::keyClick(e.p1()->txtCDTracks, Qt::Key_Return);
        QTest::keyClicks(e.p1()->txtCDTracks, QStringLiteral("b"));
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QStringLiteral("a\nb"));
        QVERIFY2(e.p1()->isVisible(), "Enter presses no button");

        e.p1()->btnNext->click();
        QVERIFY(QTest::qWaitForWindowActive(e.p2()));
        e.p2()->txtLeftSpine->setFocus();
        QTest::keyClick(e.p2()->txtLeftSpine, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.p2()->txtRightSpine);
        QTest::keyClick(e.p2()->txtRightSpine, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.p2()->txtInfo);
        // The last field has nowhere to send the focus, so Return leaves it there and must not
        // press a button either.
        QTest::keyClick(e.p2()->txtInfo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.p2()->txtInfo);
        QVERIFY(e.p2()->isVisible());
    }

    void spinesAreFilledWhenPage2BecomesActive_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("spine");
        QTest::newRow("title and author") << "T" << "A" << "T - A";
        // Both parts are needed; with one missing, the spine stays empty instead of showing a lone
        // dash.
        QTest::newRow("no author") << "T" << "" << "";
        QTest::newRow("no title") << "" << "A" << "";
    }
    void spinesAreFilledWhenPage2BecomesActive()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QString, spine);
        Editor e;
        e.wizard->btnWizardClick();
        e.p1()->txtCDTitle->setText(title);
        e.p1()->txtCDAuthor->setText(author);
        e.p1()->btnNext->click();
        QVERIFY(QTest::qWaitForWindowActive(e.p2()));
        QCOMPARE(e.p2()->txtLeftSpine->text(), spine);
        QCOMPARE(e.p2()->txtRightSpine->text(), spine);
    }

    void aClearedRightSpineIsRefilledAtEachActivation()
    {
        Editor e;
        e.runToPage3(QStringLiteral("T"), QStringLiteral("A"), QString());
        // The first return finds "T - A" on the right. Both fields are then changed, and the
        // second return must give "Left 0", which shows that the refill copies the current left
        // text and not title and author again. Restoring the left text lets the second round start
        // from the same state.
        for (int round = 0; round < 2; ++round) {
            e.p3()->Button1->click();
            QVERIFY(QTest::qWaitForWindowActive(e.p2()));
            QCOMPARE(e.p2()->txtRightSpine->text(), QStringLiteral("T - A"));
            e.p2()->txtRightSpine->clear();
            e.p2()->txtLeftSpine->setText(QStringLiteral("Left %1").arg(round));
            e.p2()->btnNext->click();
            QVERIFY(QTest::qWaitForWindowActive(e.p3()));
            e.p3()->Button1->click();
            QVERIFY(QTest::qWaitForWindowActive(e.p2()));
            QCOMPARE(e.p2()->txtRightSpine->text(), QStringLiteral("Left %1").arg(round));
            e.p2()->txtRightSpine->clear();
            e.p2()->txtLeftSpine->setText(QStringLiteral("T - A"));
            e.p2()->btnNext->click();
            QVERIFY(QTest::qWaitForWindowActive(e.p3()));
        }
    }

    void finishAppliesTheWholeCoverSetAtOnce()
    {
        Editor e;
        QTemporaryDir dir;
        const QString backPicture = dir.filePath(QStringLiteral("back.png"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(backPicture));
        e.runToPage3(QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("One"));
        e.p2()->txtInfo->setText(QStringLiteral("(c) 2026"));
        e.p2()->txtImageBack->setText(backPicture);
        e.calls.clear();
        e.p3()->btnFinish->click();
        QCOMPARE(e.calls, QStringList{QStringLiteral("apply")});
        QCOMPARE(e.editor.elements().TextCount(), 8);
        QCOMPARE(e.editor.elements().ImageCount(), 1);
        QCOMPARE(e.editor.elements().ImageElement(0)->FitStyle(), fsBack);
        QVERIFY(e.editor.elements().isChanged());
        QCOMPARE(e.covers->currentIndex(), 0);
        QVERIFY(!e.editor.selection().HasSelection());

        // The positions the rules give.
        const QList<TextLabel *> onFront = e.textsOn(e.front);
        QCOMPARE(onFront.size(), 2);
        TextLabel *title = onFront[0];
        TextLabel *author = onFront[1];
        QCOMPARE(title->x(), (e.front->width() - title->width()) / 2);
        QCOMPARE(title->y(), (e.front->height() - title->height()) / 2);
        QCOMPARE(author->y(), title->y() + title->height() + 5);
        const QList<TextLabel *> onBack = e.textsOn(e.back);
        QCOMPARE(onBack.size(), 4);
        TextLabel *information = onBack[3];
        QCOMPARE(information->x() + information->width(), e.lineRight->x() - 2);
        QCOMPARE(information->y() + information->height(), e.back->height() - 1);
        QCOMPARE(onBack[1]->x(), 1);
    }

    void finishWithEveryFieldEmptyOnlyShowsTheFrontCover()
    {
        Editor e;
        e.runToPage3(QString(), QString(), QStringLiteral("\n\n"));
        e.covers->setCurrentIndex(2);
        e.calls.clear();
        e.p3()->btnFinish->click();
        QCOMPARE(e.calls, QStringList{QStringLiteral("apply")});
        QCOMPARE(e.editor.elements().TextCount() + e.editor.elements().ImageCount(), 0);
        QCOMPARE(e.covers->currentIndex(), 0);
    }

    void eachTrackGoesOnBothCoversAndEmptyLinesMakeNothing_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<float>("firstY");
        QTest::addColumn<float>("insideX");
        QTest::addColumn<float>("backX");
        QTest::newRow("cm") << false << 0.5f << 1.0f << 1.6f;
        QTest::newRow("inches") << true << 0.2f << 0.4f << 0.6f;
    }
    void eachTrackGoesOnBothCoversAndEmptyLinesMakeNothing()
    {
        QFETCH(bool, inches);
        QFETCH(float, firstY);
        QFETCH(float, insideX);
        QFETCH(float, backX);
        Editor e;
        e.editor.units().setUnitInches(inches);
        e.runToPage3(QString(), QString(), QStringLiteral("First\n\nThird"));
        e.p3()->btnFinish->click();

        for (QWidget *panel : {e.inside, e.back}) {
            const QList<TextLabel *> texts = e.textsOn(panel);
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts[0]->Caption(), QStringLiteral("First"));
            QCOMPARE(texts[1]->Caption(), QStringLiteral("Third"));
            // The first line takes both position boxes' values as typed; the later one
            // its Top in pixels, 4 below the first, and the X box only.
            const float x = panel == e.inside ? insideX : backX;
            for (TextLabel *t : texts)
                QCOMPARE(inches ? t->XPosInches() : t->XPosCm(), x);
            QCOMPARE(inches ? texts[0]->YPosInches() : texts[0]->YPosCm(), firstY);
            QCOMPARE(texts[1]->y(), texts[0]->y() + texts[0]->height() + 4);
            QCOMPARE(texts[1]->x(), texts[0]->x());
        }
    }

    void aFontChosenInTheWizardIsWhatTheStyleAppliesAfterwards()
    {
        Editor e;
        ScriptedDialogs dialogs;
        QFont chosen(QStringLiteral("Courier"), 31);
        chosen.setItalic(true);
        dialogs.fonts << chosen;
        e.wizard->btnWizardClick();
        e.p1()->btnTitleFont->click();
        QCOMPARE(dialogs.calls, QStringList{QStringLiteral("font: Arial")});
        QCOMPARE(e.styles[0].Font.family(), QStringLiteral("Courier"));
        QCOMPARE(e.styles[0].Font.pointSize(), 31);
        QVERIFY(e.styles[0].Font.italic());
        QVERIFY2(e.styles[0].Font.bold() == chosen.bold(), "the dialog's flags replace the style's");
        QCOMPARE(e.styles[0].FontColor, BuiltInStyle(0).FontColor);

        // Cancelling the dialog keeps the font.
        e.p2()->btnRightSpineFont->click();
        QCOMPARE(e.styles[5], BuiltInStyle(5));

        e.p1()->txtCDTitle->setText(QStringLiteral("T"));
        e.p1()->btnNext->click();
        e.p2()->btnNext->click();
        e.p3()->btnFinish->click();
        const QList<TextLabel *> onFront = e.textsOn(e.front);
        QCOMPARE(onFront.size(), 1);
        QCOMPARE(onFront[0]->data().FontFamily, QStringLiteral("Courier"));
        QCOMPARE(onFront[0]->data().RealFontSize, 31);
    }

    void picturesOfEveryFormatTheEditorReadsAreOffered()
    {
        const QString filter = WizardPictureFilter();
        for (const char *pattern : {"*.jpg", "*.bmp", "*.emf", "*.wmf", "*.png", "*.gif"})
            QVERIFY2(filter.section(QStringLiteral(";;"), 0, 0).contains(QLatin1String(pattern)), pattern);
    }

    void pictureButtonsFillTheirBoxAndRememberTheFolder()
    {
        Editor e;
        ScriptedDialogs dialogs;
        // A known start folder lets the test check that the dialog opens there and that the
        // preference is replaced afterwards.
        WritePreference(pvImageOpenDir, QStringLiteral("/start"));
        dialogs.fileNames << QStringLiteral("/pictures/inside.jpg");
        e.p2()->btnImageInside->click();
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(dialogs.calls[0].contains(QLatin1String("/start")));
        QCOMPARE(e.p2()->txtImageInside->text(), QStringLiteral("/pictures/inside.jpg"));
        // The remembered folder is the path of the chosen file up to and including the last slash.
        QCOMPARE(ReadPreference(pvImageOpenDir), QStringLiteral("/pictures/"));
        QVERIFY(e.p2()->txtImageInside->isReadOnly());

        // No file name is queued any more, which plays a cancelled dialog: neither the box nor the
        // preference may change.
        e.p2()->btnImageInside->click(); // cancelled
        QCOMPARE(e.p2()->txtImageInside->text(), QStringLiteral("/pictures/inside.jpg"));
        QCOMPARE(ReadPreference(pvImageOpenDir), QStringLiteral("/pictures/"));
    }

    void anUnreadablePictureIsNamedAndTheRestIsBuilt()
    {
        Editor e;
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString unreadable = dir.filePath(QStringLiteral("unreadable.jpg"));
        {
            QFile f(unreadable);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        const QString inside = dir.filePath(QStringLiteral("inside.png"));
        const QString back = dir.filePath(QStringLiteral("back.png"));
        QVERIFY(picture.save(inside) && picture.save(back));
        e.runToPage3(QStringLiteral("T"), QString(), QString());
        e.p2()->txtImageFront->setText(unreadable);
        e.p2()->txtImageInside->setText(inside);
        e.p2()->txtImageBack->setText(back);
        e.p3()->btnFinish->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors[0].contains(unreadable));
        QCOMPARE(e.editor.elements().ImageCount(), 2);
        QCOMPARE(e.editor.elements().TextCount(), 1);
        QCOMPARE(e.editor.elements().ImageElement(1)->FitStyle(), fsBack);
        QVERIFY(e.window.isEnabled());
    }

    void tracksThatDoNotFitAreToldInOneMessage()
    {
        Editor e;
        ScriptedDialogs dialogs;
        e.runToPage3(QString(), QString(), QStringLiteral("A\nB\nC\nD"));
        e.p3()->chkTitlesBackCover->setChecked(false);
        // All but three text entries in use.
        for (int i = 0; i < ElementStore::TextSlots - 3; ++i)
            e.editor.elements().AddText(new TextLabel(e.back));
        e.p3()->btnFinish->click();
        const QList<TextLabel *> placed = e.textsOn(e.inside);
        QCOMPARE(placed.size(), 3);
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(dialogs.calls[0].startsWith(QLatin1String("tell: ")));
        QVERIFY(dialogs.calls[0].endsWith(QLatin1String("\nD")));
        QVERIFY(!dialogs.calls[0].contains(QLatin1String("\nC")));
        QCOMPARE(placed[2]->y(), placed[1]->y() + placed[1]->height() + 4);
    }

    void importFillsTheTrackListAndEmptyFields()
    {
        Editor e;
        ScriptedDialogs dialogs;
        // The folder of sample files comes from the environment, so MIVORA_FIXTURES has to be set
        // for this test to find them.
        const QString fixtures = qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/wizard/");
        e.wizard->btnWizardClick();
        // Typed in before the import, so that the sheet's own author can be seen not to replace
        // it, while the empty title is filled.
        e.p1()->txtCDAuthor->setText(QStringLiteral("Typed"));
        e.p1()->chkNumberTracks->setChecked(true);
        dialogs.fileNames << fixtures + QStringLiteral("album-utf8.cue");
        // The menu entries are reached by position: 0 asks for a file here and 2 for a folder, so
        // a new entry placed before them would break these calls.
        e.p1()->btnImport->menu()->actions().at(0)->trigger();
        QCOMPARE(e.p1()->txtCDTitle->text(), QString::fromUtf8("Café Songs"));
        QCOMPARE(e.p1()->txtCDAuthor->text(), QStringLiteral("Typed"));
        const QStringList lines = e.p1()->txtCDTracks->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 12);
        // Numbering is ticked, so the imported titles carry a two-digit number in front.
        QCOMPARE(lines[0], QString::fromUtf8("01. Morning Café"));

        // A file that cannot be read changes nothing.
        dialogs.fileNames << fixtures + QStringLiteral("missing.cue");
        e.p1()->btnImport->menu()->actions().at(0)->trigger();
        QCOMPARE(e.p1()->txtCDTracks->toPlainText().split(QLatin1Char('\n')), lines);
        // The dialogs object collects over the whole test: one error now, two after the refused
        // folder below.
        QCOMPARE(dialogs.errors.size(), 1);

        // A folder goes through the folder question; one without audio files is refused.
        QTemporaryDir empty;
        dialogs.fileNames << empty.path();
        e.p1()->btnImport->menu()->actions().at(2)->trigger();
        QCOMPARE(dialogs.calls.filter(QStringLiteral("folder: ")).size(), 1);
        QCOMPARE(dialogs.errors.size(), 2);
        QCOMPARE(e.p1()->txtCDTracks->toPlainText().split(QLatin1Char('\n')), lines);
    }

    void numberNumbersTypedTracksToo()
    {
        Editor e;
        e.wizard->btnWizardClick();
        e.p1()->txtCDTracks->setPlainText(QStringLiteral("Intro\n\nSecond song"));
        e.p1()->chkNumberTracks->setChecked(true);
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QStringLiteral("01. Intro\n\n02. Second song"));
        // A line typed afterwards is numbered when the cover is made.
        e.p1()->txtCDTracks->appendPlainText(QStringLiteral("Third"));
        QCOMPARE(e.wizard->fields().tracks, QStringLiteral("01. Intro\n\n02. Second song\n03. Third"));
        e.p1()->chkNumberTracks->setChecked(false);
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QStringLiteral("Intro\n\nSecond song\nThird"));
        QCOMPARE(e.wizard->fields().tracks, QStringLiteral("Intro\n\nSecond song\nThird"));
    }

    void aPlainTextFileImportsLikeAPlaylist_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8 with a mark, CR LF") << QByteArray("\xEF\xBB\xBF  Caf\xC3\xA9 \r\n\r\nNight\r\n");
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9\nNight");
    }
    void aPlainTextFileImportsLikeAPlaylist()
    {
        QFETCH(QByteArray, bytes);
        Editor e;
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tracks.TXT"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        e.wizard->btnWizardClick();
        e.p1()->chkNumberTracks->setChecked(true);
        dialogs.fileNames << file;
        e.p1()->btnImport->menu()->actions().at(0)->trigger();
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY(TrackImportFileFilterWithText().section(QStringLiteral(";;"), 0, 0).contains(QStringLiteral(" *.txt)")));
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QString::fromUtf8("01. Café\n02. Night"));
        // An empty one is refused and changes nothing.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\r\n  \n");
        f.close();
        dialogs.fileNames << file;
        e.p1()->btnImport->menu()->actions().at(0)->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains(QStringLiteral("lists no tracks")));
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QString::fromUtf8("01. Café\n02. Night"));
    }

    void aSlowImportShowsANoteAndCancelKeepsTheFields()
    {
        Editor e;
        ScriptedDialogs dialogs;
        e.wizard->btnWizardClick();
        e.p1()->txtCDTracks->setPlainText(QStringLiteral("Typed track"));
        // Every import thread busy: the import waits, as on a slow disk.
        QThreadPool &pool = TrackImportPool();
        QSemaphore gate;
        const int threads = pool.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool.start([&gate] { gate.acquire(); });
        QString noteText;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *note = qobject_cast<QProgressDialog *>(w);
                if (!note || !note->isVisible())
                    continue;
                noteText = note->labelText();
                for (QPushButton *b : note->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Cancel"))
                        b->click();
                poll.stop();
            }
        });
        poll.start(20);
        // Should the note never come, the import goes on and the checks below fail.
        QTimer::singleShot(10000, &poll, [&] { gate.release(threads); });
        dialogs.fileNames << qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/wizard/mixtape.pls");
        e.p1()->btnImport->menu()->actions().at(0)->trigger();
        poll.stop();
        gate.release(threads);
        pool.waitForDone();
        QCOMPARE(noteText, QStringLiteral("Reading the tracks..."));
        QCOMPARE(e.p1()->txtCDTracks->toPlainText(), QStringLiteral("Typed track"));
        QVERIFY(dialogs.errors.isEmpty());
    }

    void theCommandsStartTheWizard()
    {
        Editor e;
        // The wizard can be found from the editor context alone, which is how code without a
        // pointer to it gets at it.
        QCOMPARE(CoverWizardOf(e.editor), e.wizard);
        WizardEditingOps partial;
        // A default set of operations has none filled in, and missing() names the gaps.
        QVERIFY(partial.missing().contains(QStringLiteral("newCover")));
        e.wizard->setEditingOps(partial);
        // The gaps are found when the wizard starts, not when the operations are set, and the
        // exception comes before page 1 is shown.
        QVERIFY_THROWS_EXCEPTION(MivoraError, e.wizard->btnWizardClick());
        QVERIFY(!e.p1()->isVisible());
    }
};

MIVORA_TEST(TestCoverWizard)
#include "TestCoverWizard.moc"
