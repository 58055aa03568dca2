#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <memory>

#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WelcomeWindow.h"
#include "ui/CommandRegistry.h"
#include "common/MivoraError.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "editor/EditorContext.h"
#include "editor/UserTabs.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/Dialogs.h"

class TestMainWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Exists only between init and cleanup; the helpers below use it without a check and so may be
    // called only from within a test.
    std::unique_ptr<TfrmMivora> w;

    EditorContext &ed() { return w->editor(); }
    QAction *act(const char *name) { return w->commands().action(QLatin1String(name)); }
    // Reads the preference file through a QSettings of its own and not through PreferenceStore, so
    // a value kept only inside the store would not pass. A missing key gives an empty string.
    QString stored(const QString &name)
    {
        return QSettings(m_dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Preferences/") + name).toString();
    }
    // Puts a plain 20 by 20 widget on the front cover and makes it a target of the selection
    // handle. The panel owns the widget; it is not entered in the element tables, so tests of the
    // tables must add their own.
    QWidget *selectSomething()
    {
        auto *element = new QWidget(ed().covers().pnlFrontCover());
        element->setGeometry(10, 10, 20, 20);
        element->show();
        ed().selection().SH()->AddTarget(element);
        return element;
    }

    // Changes the shown page the way the user does, or from code.
    static void switchTab(QTabWidget *tabs, int index, const QString &how)
    {
        // A click goes to the middle of the wanted tab. An arrow key moves one page towards the
        // index and Ctrl+Tab moves one page on, so with those two the index should be a neighbour
        // of the current page. A word not listed here falls through to the change from code.
        QTabBar *bar = tabs->tabBar();
        if (how == QLatin1String("click") || how == QLatin1String("right-click"))
            QTest::mouseClick(bar, how == QLatin1String("click") ? Qt::LeftButton : Qt::RightButton,
                              {}, bar->tabRect(index).center());
        else if (how == QLatin1String("arrow"))
            QTest::keyClick(bar, tabs->currentIndex() < index ? Qt::Key_Right : Qt::Key_Left);
        else if (how == QLatin1String("ctrl+tab"))
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        else
            tabs->setCurrentIndex(index);
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Mivora")); }
    void init()
    {
        // The override has to be in place before the window is built, so that whatever it reads or
        // stores goes to the temporary file. Removing the file gives each run a start without
        // stored preferences.
        PreferenceStore::setFileOverride(m_dir.filePath(QStringLiteral("p.ini")));
        QFile::remove(m_dir.filePath(QStringLiteral("p.ini")));
        w = std::make_unique<TfrmMivora>();
    }
    void cleanup()
    {
        // The window goes first, while the override still points to the temporary file. The
        // clipboard is shared by the whole application, so it is emptied to keep one test's
        // content out of the next.
        w.reset();
        QGuiApplication::clipboard()->clear();
        PreferenceStore::setFileOverride(QString());
    }

    void menuItemsHaveTheirCaptionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("mnuNew") << "mnuNew" << "&New" << QKeySequence(QKeySequence::New);
        QTest::newRow("mnuSaveAs") << "mnuSaveAs" << "Save &As..." << QKeySequence(QKeySequence::SaveAs);
        QTest::newRow("mnuEsci") << "mnuEsci" << "&Exit" << QKeySequence(QKeySequence::Quit);
        QTest::newRow("mnuUndo") << "mnuUndo" << "&Undo" << QKeySequence(QKeySequence::Undo);
        QTest::newRow("mnuRedo") << "mnuRedo" << "&Redo" << QKeySequence(QStringLiteral("Ctrl+Shift+Z"));
        QTest::newRow("mnuCut") << "mnuCut" << "Cu&t" << QKeySequence(QStringLiteral("Ctrl+X"));
        QTest::newRow("mnuDelete") << "mnuDelete" << "&Delete" << QKeySequence(QStringLiteral("Ctrl+Del"));
        QTest::newRow("mnuUseMivoraWizard") << "mnuUseMivoraWizard" << "Use Mivora &Wizard" << QKeySequence(QStringLiteral("Ctrl+W"));
        QTest::newRow("mnuReassociate") << "mnuReassociate" << "&Reassociate file types" << QKeySequence();
        QTest::newRow("mnuSelectAll") << "mnuSelectAll" << "Select &All" << QKeySequence(QKeySequence::SelectAll);
        QTest::newRow("Selectnone1") << "Selectnone1" << "&Select none" << QKeySequence();
        QTest::newRow("mnuCheckCover") << "mnuCheckCover" << "Chec&k cover..." << QKeySequence();
        QTest::newRow("mnuPopAlign") << "mnuPopAlign" << "&Align..." << QKeySequence();
        QTest::newRow("mnuInformazioni") << "mnuInformazioni" << "&About Mivora..." << QKeySequence();
    }
    void menuItemsHaveTheirCaptionsAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QAction *a = w->commands().action(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), shortcut);
    }

    void theElementMenuOffersCutCopyAndPaste()
    {
        QStringList items;
        for (QAction *a : w->commands().txtMenu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // Delete, Align..., Bring to Front and Send to Back are the Edit menu's own actions.
        QCOMPARE(items, (QStringList{"mnuPopCut", "mnuPopCopy", "mnuPopPaste", "-", "mnuDelete", "mnuAlign",
                                     "mnuBringtofront", "mnuSendtoBack"}));
        for (const char *id : {"mnuPopCut", "mnuPopCopy", "mnuPopPaste", "mnuSelectAll"})
            QVERIFY2(w->commandRegistry().isConnected(QLatin1String(id)), id);
    }

    void menuBarAndToolbarAreInTheirOrder()
    {
        QStringList menus;
        for (QAction *a : w->commands().mnuWendral->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Insert", "&Align", "&?"}));

        QStringList file;
        for (QAction *a : w->commands().menu(QStringLiteral("mnuFile"))->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(file, (QStringList{"mnuNew", "mnuOpen", "mnuOpenRecent", "mnuSave", "mnuSaveAs",
                                    "mnuSaveAsTemplate", "-", "mnuPrinterSetup", "mnuPrint",
                                    "mnuPrintPreview", "mnuPrinterCalibration", "-",
                                    "mnuPreferences", "-", "mnuEsci"}));

        QStringList edit;
        for (QAction *a : w->commands().menu(QStringLiteral("mnuModifica"))->actions())
            edit << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(edit.mid(0, 4), (QStringList{"mnuUndo", "mnuRedo", "-", "mnuCut"}));
        QCOMPARE(w->commands().action(QStringLiteral("mnuRedo"))->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));

        QStringList tools;
        for (QAction *a : w->commands().Toolbar971->actions()) {
            if (!a->isVisible())
                continue;
            const QWidget *button = w->commands().Toolbar971->widgetForAction(a);
            tools << (a->isSeparator() ? QStringLiteral("-") : button->objectName() + u'=' + a->toolTip());
            if (!a->isSeparator())
                QCOMPARE(button->accessibleName(), a->toolTip());
        }
        QCOMPARE(tools, (QStringList{
                            "btnNew=New", "btnOpen=Open", "btnSave=Save", "btnPrint=Print", "-",
                            "btnUndo=Undo", "btnRedo=Redo", "-",
                            "btnInsertText=Insert text", "btnImage=Insert a new image", "-",
                            "btnCut=Cut", "btnCopy=Copy", "btnPaste=Paste", "-",
                            "bntSelectNone=Select none", "-",
                            "btnLeft=Align to Left", "btnCenter=Center", "btnRight=Align to Right", "-",
                            "btnTop=Align to Top", "btnMiddle=Align to Middle", "btnBottom=Align to Bottom", "-",
                            "btnWizard=Create the cover using Mivora Wizard", "-", "btnHelp=Help"}));
        // A button or pop-up item of a menu's command is that command's one action.
        const std::pair<const char *, const char *> shared[] = {
            {"btnSave", "mnuSave"}, {"btnImage", "mnuInsertImage"}, {"btnHelp", "mnuInformazioni"},
            {"bntSelectNone", "Selectnone1"}, {"mnuPopDelete", "mnuDelete"}, {"mnuPopAlign", "mnuAlign"}};
        for (const auto &[id, of] : shared)
            QCOMPARE(w->commands().action(QLatin1String(id)), w->commands().action(QLatin1String(of)));
        QVERIFY(w->commands().txtMenu->actions().contains(w->commands().action(QStringLiteral("mnuBringtofront"))));
    }

    void commandsWithoutAHandlerAreDisabled()
    {
        // Whatever has no handler stays disabled, as the hidden shadow button.
        const CommandRegistry &registry = w->commandRegistry();
        int unconnected = 0;
        for (const QString &id : registry.ids()) {
            if (registry.isConnected(id) || QStringList{"mnuPreferences", "mnuMetrics"}.contains(id))
                continue;
            ++unconnected;
            QVERIFY2(!registry.action(id)->isEnabled(), qPrintable(id));
        }
        QVERIFY(unconnected > 0);
        QVERIFY(!registry.isConnected(QStringLiteral("btnShadow")));
        for (const char *name : {"mnuCm", "mnuInches", "mnuReassociate", "mnuEsci", "mnuInformazioni", "btnHelp"})
            QVERIFY2(act(name)->isEnabled(), name);
        QVERIFY(act("mnuCm")->isChecked());
        QVERIFY(!act("mnuInches")->isChecked());
    }

    void windowStartsAsLaidOut()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Mivora"));
        if (ScreenMetrics::pixelsPerInch() == 96)
            QCOMPARE(w->size(), QSize(640, 460));
        QCOMPARE(ed().pages().pagEdit()->count(), 2);
        QCOMPARE(ed().pages().pagEdit()->tabText(0), QStringLiteral("Text"));
        QCOMPARE(ed().pages().pagEdit()->tabText(1), QStringLiteral("Image"));
        QCOMPARE(ed().covers().pagCover()->tabPosition(), QTabWidget::South);
        QCOMPARE(ed().covers().pagCover()->tabText(2), QStringLiteral("CD Back Cover"));
        QCOMPARE(ed().covers().pagCover()->currentIndex(), 0);
        QVERIFY(!ed().selection().SH()->isEnabled());
        QVERIFY(ed().selection().SH()->isHidden());
        QCOMPARE(ed().selection().SH()->parentWidget()->objectName(), QStringLiteral("TabInsideCoverSheet"));
        QVERIFY(!ed().selection().SH()->Resizable());
        QVERIFY(ed().selection().RectSel()->isHidden());
        QCOMPARE(ed().units().lengthSpinBoxCount(), 4); // X, Y and the picture size
        QCOMPARE(ed().printSettings(), TPrintSettings());
    }

    void coverPanelsAreDrawnToTrueScale()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int ppi = ScreenMetrics::pixelsPerInch();
        const QByteArray expected = qgetenv("MIVORA_EXPECT_PPI");
        if (!expected.isEmpty())
            QCOMPARE(ppi, expected.toInt());
        struct Sizes { QSize front, back; int left, right; };
        const Sizes s = ppi == 120 ? Sizes{{432, 429}, {533, 418}, 21, 512}
                                   : Sizes{{346, 343}, {427, 334}, 17, 410};
        if (ppi != 96 && ppi != 120)
            QSKIP("no table for this resolution");
        QCOMPARE(ed().covers().pnlFrontCover()->size(), s.front);
        QCOMPARE(ed().covers().pnlInsideCover()->size(), s.front);
        QCOMPARE(ed().covers().pnlBackCover()->size(), s.back);
        QCOMPARE(ed().covers().LineLeft()->geometry(), QRect(s.left, 0, 1, s.back.height()));
        QCOMPARE(ed().covers().LineRight()->geometry(), QRect(s.right, 0, 1, s.back.height()));
        // Centred on the sheet when it fits, else a margin from its edge, fully visible,
        // shadow 4 pixels right and down.
        ed().covers().pagCover()->setCurrentIndex(2);
        const auto *area = qobject_cast<const QScrollArea *>(ed().covers().pagCover()->currentWidget());
        QVERIFY(area);
        const QWidget *sheet = area->widget();
        QCOMPARE(sheet, ed().covers().pnlBackCover()->parentWidget());
        QCOMPARE(ed().covers().pnlBackCover()->x(), std::max(8, (area->viewport()->width() - s.back.width()) / 2));
        QVERIFY(sheet->rect().contains(ed().covers().pnlBackCover()->geometry()));
        const QWidget *shadow = sheet->findChild<QWidget *>(QStringLiteral("ShadowBackCover"));
        QCOMPARE(shadow->geometry(), ed().covers().pnlBackCover()->geometry().translated(4, 4));
    }

    void unitSwitchSetsFormatsFlagAndStoredValue_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("stored");
        // Centimetres show one decimal and step by 0.1; inches show two and step by 0.01.
        QTest::newRow("cm") << false << 1 << 0.1 << "Cm";
        QTest::newRow("inches") << true << 2 << 0.01 << "Inches";
    }
    void unitSwitchSetsFormatsFlagAndStoredValue()
    {
        QFETCH(bool, inches);
        QFETCH(int, decimals);
        QFETCH(double, step);
        QFETCH(QString, stored);
        // Start from the other unit.
        inches ? w->mnuCmClick() : w->mnuInchesClick();
        // Registered after the window was built and after the first switch, to show that a spin
        // box added later follows the unit as well.
        auto *later = new QDoubleSpinBox(w->TabImage());
        ed().units().registerLengthSpinBox(later);
        QWidget *element = selectSomething();

        act(inches ? "mnuInches" : "mnuCm")->trigger();
        // Switching the unit drops the selection; the last line of the test shows that the element
        // itself stays where it was.
        QVERIFY(!ed().selection().SH()->HasTargets());
        QCOMPARE(act("mnuInches")->isChecked(), inches);
        QCOMPARE(act("mnuCm")->isChecked(), !inches);
        QCOMPARE(ed().units().unitIsCm(), !inches);
        // The flag in the print settings has to change together with the unit of the editor, or
        // printing and editing would disagree.
        QCOMPARE(ed().printSettings().UseInches, inches);
        for (QDoubleSpinBox *spin : {w->SpinX(), w->SpinY(), later}) {
            QCOMPARE(spin->decimals(), decimals);
            QCOMPARE(spin->singleStep(), step);
        }
        // The fetched variable of the same name hides the method, hence the explicit this.
        QCOMPARE(this->stored(QStringLiteral("DefaultUdm")), stored);
        QCOMPARE(element->pos(), QPoint(10, 10));
    }

    void firstActivationAppliesTheStoredUnitOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("inches");
        QTest::addColumn<QString>("after");
        // A null string stands for no stored value; the test then writes nothing before the
        // activation.
        QTest::newRow("absent") << QString() << true << "Inches";
        QTest::newRow("Cm") << "Cm" << false << "Cm";
        // The comparison is case-sensitive: only the exact word "Cm" selects centimetres. Anything
        // else gives inches, and the stored word is replaced by "Inches".
        QTest::newRow("cm") << "cm" << true << "Inches";
        QTest::newRow("other word") << "Metres" << true << "Inches";
    }
    void firstActivationAppliesTheStoredUnitOnce()
    {
        QFETCH(QString, before);
        QFETCH(bool, inches);
        QFETCH(QString, after);
        if (!before.isNull())
            PreferenceStore::setValue(QStringLiteral("Preferences/DefaultUdm"), before);
        // Called directly, so the result does not depend on the window system activating a window.
        w->FormActivate();
        QCOMPARE(act("mnuInches")->isChecked(), inches);
        QCOMPARE(stored(QStringLiteral("DefaultUdm")), after);
        QVERIFY(!w->FirstActivation);
        // Later activations do nothing.
        PreferenceStore::setValue(QStringLiteral("Preferences/DefaultUdm"), inches ? "Cm" : "Inches");
        w->FormActivate();
        // The opposite unit was stored just before, so a second reading of the preference would
        // show up here.
        QCOMPARE(act("mnuInches")->isChecked(), inches);
    }

    void timerFollowsSelectionFocusAndClipboard()
    {
        int calls = 0;
        // Commands whose subsystem has landed are connected already.
        for (const char *name : {"btnLeft", "mnuAlign", "mnuDelete", "btnCut", "mnuCopy", "btnPaste", "mnuPaste"})
            if (!w->commandRegistry().isConnected(QLatin1String(name)))
                w->commandRegistry().connect(QLatin1String(name), [&](QObject *) { ++calls; });
        auto *txtText = new QLineEdit(w->tabText());
        w->tabText()->layout()->addWidget(txtText);
        ed().pages().setTextControls(txtText);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->SpinX()->setFocus();

        const auto enabled = [&](std::initializer_list<const char *> names) {
            QStringList on;
            for (const char *n : names)
                if (act(n)->isEnabled())
                    on << QLatin1String(n);
            return on;
        };
        QGuiApplication::clipboard()->clear();
        w->tmrDisableTimer();
        QCOMPARE(enabled({"btnLeft", "mnuAlignment", "mnuAlign", "mnuDelete", "btnCut", "mnuCopy", "btnPaste", "mnuPaste"}),
                 QStringList());

        selectSomething();
        // The timer does the work within its interval.
        QTRY_VERIFY_WITH_TIMEOUT(act("btnLeft")->isEnabled(), 1000);
        QCOMPARE(enabled({"btnLeft", "mnuAlignment", "mnuAlign", "mnuDelete", "btnCut", "mnuCopy", "btnPaste"}),
                 (QStringList{"btnLeft", "mnuAlignment", "mnuAlign", "mnuDelete", "btnCut", "mnuCopy"}));
        // Without a handler a command stays disabled, whatever the rule says.
        if (!w->commandRegistry().isConnected(QStringLiteral("mnuBringtofront")))
            QVERIFY(!act("mnuBringtofront")->isEnabled());

        txtText->setFocus();
        QTRY_VERIFY(txtText->hasFocus());
        txtText->setText(QStringLiteral("hello"));
        txtText->deselect();
        w->tmrDisableTimer();
        // Nothing marked in the box: Copy copies the selected elements, Cut stays off.
        QCOMPARE(enabled({"btnCut", "mnuCopy"}), QStringList{"mnuCopy"});
        txtText->setSelection(0, 2);
        w->tmrDisableTimer();
        QCOMPARE(enabled({"btnCut", "mnuCopy"}), (QStringList{"btnCut", "mnuCopy"}));

        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        w->tmrDisableTimer();
        QCOMPARE(enabled({"btnPaste", "mnuPaste"}), (QStringList{"btnPaste", "mnuPaste"}));

        ed().setElementMimeType(QStringLiteral("application/x-mivora-test"));
        auto *data = new QMimeData;
        data->setData(ed().elementMimeType(), QByteArray(8, '\0'));
        QGuiApplication::clipboard()->setMimeData(data);
        w->tmrDisableTimer();
        QCOMPARE(enabled({"btnPaste", "mnuPaste"}), (QStringList{"btnPaste", "mnuPaste"}));
        QCOMPARE(calls, 0);
    }

    void fittedPictureLocksTheHandleOnTheImageTab()
    {
        auto *fit = new QComboBox(w->TabImage());
        fit->addItems({"none", "front cover"});
        auto *width = new QDoubleSpinBox(w->TabImage());
        auto *height = new QDoubleSpinBox(w->TabImage());
        // Hands the window the controls it watches: index 0 of the box means no fitting, and index
        // 1 ties the picture to the front cover.
        ed().pages().setImageControls(fit, width, height);
        selectSomething();
        // Only the signals of the tab widget itself are held back; its tab bar still works, so the
        // page does change.
        ed().pages().pagEdit()->blockSignals(true); // no deselection for this test
        ed().pages().pagEdit()->setCurrentIndex(1);
        fit->setCurrentIndex(1);
        w->tmrDisableTimer();
        QVERIFY(ed().selection().SH()->Locked());
        // The size of a fitted picture follows from the cover, so the two fields must not take
        // typed values.
        QVERIFY(width->isReadOnly() && height->isReadOnly());
        fit->setCurrentIndex(0);
        w->tmrDisableTimer();
        // Going back to "none" opens the fields again at the next timer run, unlike the lock on
        // the handle.
        QVERIFY(!width->isReadOnly() && !height->isReadOnly());
        QVERIFY(ed().selection().SH()->Locked()); // the lock is left as it is
    }

    void changingThePropertyTabDeselects_data()
    {
        QTest::addColumn<QString>("how");
        // The page that must be current afterwards. Each row asks for page 1; a right click is
        // expected to stay on page 0.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("deselects");
        QTest::newRow("tab clicked") << "click" << 1 << true;
        // The right button shows no page, so nothing changes.
        QTest::newRow("tab right-clicked") << "right-click" << 0 << false;
        QTest::newRow("arrow key on the tabs") << "arrow" << 1 << true;
        QTest::newRow("Ctrl+Tab") << "ctrl+tab" << 1 << true;
        // A page shown by code (the page of an element being selected) keeps the selection.
        QTest::newRow("in code") << "code" << 1 << false;
    }
    void changingThePropertyTabDeselects()
    {
        QFETCH(QString, how);
        QFETCH(int, page);
        QFETCH(bool, deselects);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        selectSomething();
        switchTab(ed().pages().pagEdit(), 1, how);
        QCOMPARE(ed().pages().pagEdit()->currentIndex(), page);
        // The window is new for each row and the element was selected on page 0, so a lost
        // selection can only come from the page change.
        QCOMPARE(ed().selection().SH()->HasTargets(), !deselects);
    }

    void coverTabChangeDeselectsRefitsAndRaisesSpines()
    {
        QList<int> refitted;
        connect(&ed(), &EditorContext::refitFrontInside, this, [&](PictureElement *image, QWidget *panel) {
            QCOMPARE(panel, ed().covers().pnlInsideCover());
            refitted << ed().elements().SlotOf(image);
        });
        for (int slot : {0, 30, 31, 50})
            QCOMPARE(ed().elements().AddImage(new PictureElement(ed().covers().pnlInsideCover()), slot), slot);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        selectSomething();
        // Showing a cover's page from code runs none of this.
        ed().covers().pagCover()->setCurrentIndex(1);
        QVERIFY(ed().selection().SH()->HasTargets());
        QCOMPARE(refitted, QList<int>());
        ed().covers().pagCover()->setCurrentIndex(0);

        switchTab(ed().covers().pagCover(), 1, QStringLiteral("click"));
        QCOMPARE(ed().covers().pagCover()->currentIndex(), 1);
        QVERIFY(!ed().selection().SH()->HasTargets());
        QCOMPARE(refitted, (QList<int>{0, 30}));

        auto *onBack = new TextLabel(ed().covers().pnlBackCover());
        onBack->raise();
        switchTab(ed().covers().pagCover(), 2, QStringLiteral("arrow"));
        QCOMPARE(ed().covers().pagCover()->currentIndex(), 2);
        const QObjectList order = ed().covers().pnlBackCover()->children();
        QVERIFY(order.indexOf(ed().covers().LineLeft()) > order.indexOf(onBack));
        QVERIFY(order.indexOf(ed().covers().LineRight()) > order.indexOf(onBack));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("saveResult"); // 1 saved, 0 cancelled dialog, -1 error, -2 no save yet
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << 1 << true << false << false;
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << 1 << false << true << false;
        QTest::newRow("no") << true << int(QMessageBox::No) << 1 << true << true << false;
        QTest::newRow("yes, saved") << true << int(QMessageBox::Yes) << 1 << true << true << true;
        QTest::newRow("yes, Save As cancelled") << true << int(QMessageBox::Yes) << 0 << false << true << true;
        QTest::newRow("yes, save fails") << true << int(QMessageBox::Yes) << -1 << false << true << true;
        QTest::newRow("yes, no save yet") << true << int(QMessageBox::Yes) << -2 << false << true << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(bool, closes);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::StandardButton(answer);
        QObject *saveSender = nullptr;
        if (saveResult != -2) {
            ed().setSaveHandler([&](QObject *sender) {
                saveSender = sender;
                if (saveResult < 0)
                    throw MivoraError(QStringLiteral("Disk full"));
                return saveResult == 1;
            });
        }
        QPointer<TextLabel> element = new TextLabel(ed().covers().pnlFrontCover());
        element->setCaption(QStringLiteral("Unsaved"));
        element->setRealFontSize(14); // as the text page makes them
        element->show();
        QCOMPARE(ed().elements().AddText(element, 7), 7);
        // A picture that could not be found keeps its slot without a panel.
        QPointer<PictureElement> lost = new PictureElement(w.get());
        lost->hide();
        QCOMPARE(ed().elements().AddImage(lost, 3), 3);
        ed().elements().setChanged(changed);
        QSignalSpy closed(w.get(), &TfrmMivora::formClosed);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        QCOMPARE(w->close(), closes);
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(w->isVisible(), !closes);
        QCOMPARE(dialogs.calls.contains(
                     QStringLiteral("ask: The file has changed, do you want to save it before closing?")),
                 asked);
        QCOMPARE(saveSender != nullptr, saved);
        if (saved)
            QCOMPARE(saveSender, w->commands().action(QStringLiteral("btnSave")));
        QCOMPARE(dialogs.errors, saveResult == -1 ? QStringList{"Disk full"} : QStringList());
        // Closing removes every element and empties the tables.
        QCOMPARE(element.isNull(), closes);
        QCOMPARE(ed().elements().TextElement(7) == nullptr, closes);
        QCOMPARE(lost.isNull(), closes);
        QCOMPARE(ed().elements().ImageElement(3) == nullptr, closes);
        QVERIFY(ed().covers().LineLeft() && ed().selection().RectSel());
    }

    void exitWithUnsavedChangesAsksFirst()
    {
        ScriptedDialogs dialogs;
        dialogs.answers << QMessageBox::Cancel << QMessageBox::No;
        auto *element = new TextLabel(ed().covers().pnlFrontCover());
        element->setCaption(QStringLiteral("Unsaved"));
        element->show();
        ed().elements().AddText(element);
        ed().elements().setChanged(true);
        QSignalSpy closed(w.get(), &TfrmMivora::formClosed);
        w->show();
        act("mnuEsci")->trigger();
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(w->isVisible());
        QCOMPARE(closed.count(), 0);
        act("mnuEsci")->trigger();
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(closed.count(), 1);
    }

    void droppedFilesOpenTheFirstLocalFile()
    {
        QList<QPair<QString, QString>> opened;
        // Notes the sender's name with the file, as the open handler is told where a request came
        // from.
        ed().setOpenHandler([&](QObject *sender, const QString &file) { opened << qMakePair(sender->objectName(), file); });
        QMimeData data;
        // The web address comes first and must be skipped. Of the two local files the first is
        // taken, although its ending is not one of the program's own.
        data.setUrls({QUrl(QStringLiteral("https://example.org/a.mvf")), QUrl::fromLocalFile("/tmp/first.txt"),
                      QUrl::fromLocalFile("/tmp/second.mvf")});
        // As from the window system: an enter, then the drop on the target it accepted.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        // One entry means the second local file was not opened as well.
        QCOMPARE(opened, (QList<QPair<QString, QString>>{{"DragDrop", "/tmp/first.txt"}}));
    }

    void aPictureDroppedOntoACoverIsInsertedThere()
    {
        QStringList opened;
        ed().setOpenHandler([&](QObject *, const QString &file) { opened << file; });
        const QString photo = m_dir.filePath(QStringLiteral("dropped.bmp"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(photo, "BMP"));
        w->resize(900, 700);
        w->show();
        ed().covers().pagCover()->setCurrentIndex(2);
        QWidget *back = ed().covers().pnlBackCover();
        const QPoint onBack = back->mapTo(w.get(), QPoint(60, 45));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(photo)});
        QDragEnterEvent enter(onBack, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QDropEvent drop(QPointF(onBack), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        QVERIFY(opened.isEmpty());
        auto *e = qobject_cast<PictureElement *>(ed().elements().ImageElement(0));
        QVERIFY(e);
        QCOMPARE(e->parentWidget(), back);
        QVERIFY2((e->pos() - QPoint(60, 45)).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(e->x()).arg(e->y())));
        QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{e});
        QCOMPARE(ed().model().image(0).ImageFileName, photo);
        // A cover file dropped still opens.
        data.setUrls({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("cover.mvf")))});
        QDragEnterEvent coverEnter(onBack, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &coverEnter);
        QDropEvent coverDrop(QPointF(onBack), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &coverDrop);
        QCOMPARE(opened, QStringList{m_dir.filePath(QStringLiteral("cover.mvf"))});
    }

    void ctrlAInTheEmptyTextBoxSelectsTheShownCover()
    {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *txtText = qobject_cast<QLineEdit *>(ed().pages().txtText());
        QVERIFY(txtText);
        txtText->setFocus();
        QTest::keyClicks(txtText, QStringLiteral("One"));
        QTest::keyClick(txtText, Qt::Key_Return);
        QTest::keyClicks(txtText, QStringLiteral("Two"));
        QTest::keyClick(txtText, Qt::Key_Return);
        QCOMPARE(ed().elements().TextCount(), 2);
        QVERIFY(txtText->hasFocus() && txtText->text().isEmpty());
        QTest::keyClick(txtText, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ed().selection().SelectedElements().size(), 2);
        // The keys are the selection's then: Delete empties the cover.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(ed().elements().TextCount(), 0);
    }

    void failingCommandShowsTheErrorBox()
    {
        ScriptedDialogs dialogs;
        // The one command without a handler of its own.
        w->commandRegistry().connect(QStringLiteral("btnShadow"), [](QObject *) {
            throw MivoraError(QStringLiteral("Cannot do that"));
        });
        act("btnShadow")->trigger();
        QCOMPARE(dialogs.errors, QStringList{"Cannot do that"});
    }

    void aboutBoxHidesOnItsBackgroundOnly()
    {
        TfrmAboutBox about;
        // The window shows the box it is given, so the test can watch a local object instead of
        // searching for one.
        w->setAboutBox(&about);
        act("btnHelp")->trigger();
        QVERIFY(about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Mivora"));
        QWidget *picture = about.findChild<QWidget *>(QStringLiteral("imgProduct"));
        QVERIFY(picture);
        // The click is sent to the box itself at the place where the picture is, so the position
        // has to be translated from the picture to the box.
        QTest::mouseClick(&about, Qt::LeftButton, {}, about.mapFromGlobal(picture->mapToGlobal(picture->rect().center())));
        QVERIFY(about.isVisible());
        // A point near the corner lies on the background, where a click hides the box.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!about.isVisible());

        // It has no button: Escape closes it as it closes other boxes.
        act("btnHelp")->trigger();
        QVERIFY(about.isVisible());
        // Another key must leave the box open, so that Escape is not just one of many keys that
        // close it.
        QTest::keyClick(&about, Qt::Key_A);
        QVERIFY(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());

        // Another window taking the activation hides it too.
        act("mnuInformazioni")->trigger();
        // The box must really be active first, as it is the loss of activation that hides it.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        w->show();
        w->activateWindow();
        // Activation changes arrive through the window system some time later, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(!about.isVisible());
    }
};

// As in the other test source, the class carries Q_OBJECT in a .cpp file, so the generated moc
// code is included after it.
MIVORA_TEST(TestMainWindow)
#include "TestMainWindow.moc"
