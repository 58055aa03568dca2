#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "TestRegistry.h"
#include "elements/FontList.h"
#include "common/PreferenceStore.h"
#include "editor/DefaultStylesDialog.h"
#include "elements/TextLabel.h"
#include "elements/FontComboBox.h"
#include "ui/Dialogs.h"

namespace {
DefaultStyleTable loadedTable()
{
    DefaultStyleTable table;
    for (int i = 0; i < DefaultStyleCount; ++i)
        table[i] = LoadDefaultStyle(i);
    return table;
}

// A pick in the list, as the user makes it.
void pick(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    // A failed QVERIFY2 leaves only this helper: the test is marked as failed, but its caller
    // carries on with the old entry still selected.
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand. It comes after the index is set, so that a slot reading the box finds the new
    // entry.
    emit box->activated(i);
}

// What a user would see cut off or on top of something else: a caption wider than its
// control, a control outside its parent (or under a group's title), siblings that
// overlap. The preview text is placed by hand and may be anywhere in its group.
QStringList LayoutFaults(const QWidget *parent)
{
    QStringList faults;
    const auto name = [](const QWidget *w) {
        if (!w->objectName().isEmpty())
            return w->objectName();
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return QStringLiteral("label \"%1\"").arg(l->text());
        return QString::fromLatin1(w->metaObject()->className());
    };
    QRect inside = parent->rect();
    if (const auto *group = qobject_cast<const QGroupBox *>(parent)) {
        inside = group->contentsRect();
        const int title = QFontMetrics(group->font()).horizontalAdvance(group->title());
        if (title + 16 > group->width())
            faults << QStringLiteral("%1: its title is cut").arg(name(group));
    }
    QList<const QWidget *> shown;
    for (const QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || w->isWindow() || qobject_cast<const TextLabel *>(w))
            continue;
        shown << w;
        const QSize need = w->sizeHint();
        if (w->width() < need.width() || w->height() < w->minimumSizeHint().height())
            faults << QStringLiteral("%1: %2x%3, needs %4x%5")
                          .arg(name(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(w->minimumSizeHint().height());
        if (!inside.contains(w->geometry()))
            faults << QStringLiteral("%1 reaches out of %2").arg(name(w), name(parent));
        // A combo box's own parts are its business.
        if (!qobject_cast<const QComboBox *>(w))
            faults << LayoutFaults(w);
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(name(shown[i]), name(shown[j]));
    return faults;
}

QString stored(int index, const char *name)
{
    return PreferenceStore::value(QStringLiteral("Preferences/Styles/%1/%2").arg(index).arg(QLatin1String(name)))
        .value_or(QStringLiteral("<none>"));
}
} // namespace

class TestDefaultStylesDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The dialog works on this very object: entries changed here appear after a Reset, and Set
    // writes into it. It has to outlive m_dlg, so it is declared before it; members are destroyed
    // last to first.
    DefaultStyleTable m_table;
    std::unique_ptr<TfrmDefaultStyles> m_dlg;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The override must be in place before the table is loaded, or the styles of the user
        // running the tests would be read, and later overwritten by the Set test.
        PreferenceStore::setFileOverride(m_dir->filePath(QStringLiteral("Mivora.conf")));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_table = loadedTable();
        m_dlg = std::make_unique<TfrmDefaultStyles>(m_table);
        m_dlg->show();
    }
    void cleanup()
    {
        // The dialog goes first, while the scripted answers and the temporary preference file are
        // still there for it.
        m_dlg.reset();
        m_dialogs.reset();
        PreferenceStore::setFileOverride(QString());
    }

    void showingLoadsTheTableAndTheFirstStyle()
    {
        TfrmDefaultStyles &d = *m_dlg;
        QCOMPARE(d.windowTitle(), QStringLiteral("Set the Default Styles options"));
        QCOMPARE(d.size(), QSize(507, 354));
        QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!d.isModal());
        QCOMPARE(d.grpPreview->size(), QSize(250, 250));
        QStringList names;
        for (int i = 0; i < d.cmbStyle->count(); ++i)
            names << d.cmbStyle->itemText(i);
        QCOMPARE(names, (QStringList{"CD Title", "CD Author", "CD Tracks", "CD Informations",
                                     "Left Spine", "Right Spine"}));
        QCOMPARE(d.cmbStyle->currentIndex(), 0);
        QCOMPARE(d.cmbFontName->FontName(), QStringLiteral("Arial")); // kept, though not installed
        if (!InstalledFamilies().contains(QStringLiteral("Arial"))
            && InstalledFamilies().contains(QStringLiteral("Liberation Sans"))) {
            // The note names the face that stands in for it.
            QCOMPARE(d.cmbFontName->itemData(0, Qt::ToolTipRole).toString(),
                     QStringLiteral("Not installed here: drawn with Liberation Sans"));
        }
        QCOMPARE(d.cmbFontSize->currentText(), QStringLiteral("22"));
        QVERIFY(d.btnBold->isChecked());
        QVERIFY(!d.btnItalic->isChecked());
        QVERIFY(d.rb0->isChecked());
        QVERIFY(d.chkTransparent->isChecked());
        QCOMPARE(d.shColor->Color(), clBlack);
        QCOMPARE(d.shBackColor->Color(), clWhite);
        QCOMPARE(d.lblPreview->Caption(), QStringLiteral("AaBbYyZz"));
        QCOMPARE(d.lblPreview->RealFontSize(), 22);
        QVERIFY(d.lblPreview->font().bold());
        QCOMPARE(d.btnReset->text(), QStringLiteral("&Reset default values"));
        QCOMPARE(d.btnSet->text(), QStringLiteral("&Set these values as default"));
        QCOMPARE(d.btnClose->text(), QStringLiteral("&Close"));
        // The hints are in English.
        QCOMPARE(d.btnItalic->toolTip(), QStringLiteral("Italic"));
        QCOMPARE(d.cmbFontSize->toolTip(), QStringLiteral("Font size"));
    }

    void nothingIsCutOrOverlaps_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("usual font") << 1.0;
        QTest::newRow("font half again as large") << 1.5;
    }
    void nothingIsCutOrOverlaps()
    {
        QFETCH(double, scale);
        const QFont usual = QApplication::font();
        QFont font = usual;
        font.setPointSizeF(usual.pointSizeF() * scale);
        QApplication::setFont(font);
        // Runs on every way out, including the early return of a failed QVERIFY, so the enlarged
        // font cannot leak into later tests. The dialog below is declared later and so is
        // destroyed before the font changes back.
        const auto restore = qScopeGuard([&] { QApplication::setFont(usual); });
        // The dialog from init was built and shown with the usual font, so a second one is created
        // under the scaled font.
        TfrmDefaultStyles d(m_table);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        if (scale == 1.0)
            QCOMPARE(d.size(), QSize(507, 354));
        else
            QVERIFY(d.width() > 507 && d.height() > 354);
        const QStringList faults = LayoutFaults(&d);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The angle buttons are in reading order.
        QVERIFY(d.rb0->x() < d.rb90->x() && d.rb0->y() < d.rb180->y() && d.rb180->x() < d.rb270->x());
    }

    void aStyleAfterAFreeEntryIsListed()
    {
        // Leaves a gap at 6 and puts a named style behind it. From here on a row in the list and
        // an index in the table differ: with the gap skipped, "Spare" follows the six usual names
        // on row 6, yet has to be reported as index 7.
        m_table[6] = DefaultStyleRecord{};
        m_table[7] = m_table[0];
        m_table[7].Name = QStringLiteral("Spare");
        m_table[7].Font.setPointSize(31);
        // The list was filled when init showed the dialog, so it needs a Reset to take in the
        // changed table.
        m_dlg->btnReset->click();
        pick(m_dlg->cmbStyle, QStringLiteral("Spare"));
        QCOMPARE(m_dlg->SelectedStyleIndex(), 7);
        QCOMPARE(m_dlg->cmbFontSize->currentText(), QStringLiteral("31"));
    }

    void italicWithoutSetIsGoneAfterReopening()
    {
        TfrmDefaultStyles &d = *m_dlg;
        d.btnItalic->click();
        QVERIFY(d.WorkingStyleTable()[0].Font.italic());
        QVERIFY(d.lblPreview->font().italic());
        d.btnClose->click();
        QVERIFY(d.isHidden());
        // Showing the dialog again is what discards the edit; the checks after it go through the
        // button, the working table, the caller's table and the store in turn.
        d.show();
        QVERIFY(!d.btnItalic->isChecked());
        QVERIFY(!d.WorkingStyleTable()[0].Font.italic());
        QVERIFY(!m_table[0].Font.italic());
        QCOMPARE(stored(0, "FontItalic"), QStringLiteral("<none>"));
    }

    void resetDropsTheChangeAndSelectsTheFirstStyle()
    {
        TfrmDefaultStyles &d = *m_dlg;
        d.btnItalic->click();
        // Two different styles are edited, and the second is the one selected at the time of the
        // Reset. This shows that the whole working table is replaced, not just the entry on
        // display.
        pick(d.cmbStyle, QStringLiteral("CD Tracks"));
        d.btnUnderline->click();
        QVERIFY(d.WorkingStyleTable()[2].Font.underline());
        d.btnReset->click();
        QCOMPARE(d.cmbStyle->currentIndex(), 0);
        QVERIFY(!d.btnItalic->isChecked());
        QVERIFY(!d.WorkingStyleTable()[0].Font.italic());
        QVERIFY(!d.WorkingStyleTable()[2].Font.underline());
    }

    void setStoresTheStylesAndTheTableServesTheNextPick()
    {
        TfrmDefaultStyles &d = *m_dlg;
        d.btnItalic->click();
        d.btnSet->click();
        QVERIFY(d.isVisible()); // the dialog stays open
        QCOMPARE(stored(0, "FontItalic"), QStringLiteral("True"));
        QCOMPARE(stored(0, "Name"), QStringLiteral("CD Title"));
        QCOMPARE(stored(5, "Name"), QStringLiteral("Right Spine"));
        QCOMPARE(stored(4, "Angle"), QStringLiteral("90"));
        QCOMPARE(stored(6, "Name"), QStringLiteral("<none>")); // free entries stay unstored
        QVERIFY(m_table[0].Font.italic());
        // The next pick of "CD Title" reads the table; a new run reads the store.
        QComboBox list;
        // A new table and list stand in for a fresh start of the program: they share nothing with
        // m_table, so the italic flag can only have come through the store.
        DefaultStyleTable reloaded;
        LoadStyleTable(reloaded, list);
        const int title = StyleIndexByName(reloaded, list, 0);
        QCOMPARE(title, 0);
        QVERIFY(reloaded[title].Font.italic());
        QVERIFY(reloaded[title].Font.bold());
    }

    void leftSpineShowsTheTurnedPreviewCentred()
    {
        TfrmDefaultStyles &d = *m_dlg;
        const QSize upright = d.lblPreview->size();
        QVERIFY(upright.width() > upright.height());
        pick(d.cmbStyle, QStringLiteral("Left Spine"));
        QVERIFY(d.rb90->isChecked());
        QCOMPARE(d.lblPreview->Angle(), 90);
        // Centred by the turned size before it has taken it...
        const QSize before = d.lblPreview->size();
        // A preview of 140 by 40 is still that size here, but is expected where 40 by 140 would be
        // centred: x = (250 - 40) / 2 = 105 and y = (250 - 140) / 2 = 55. The smaller side counts
        // as width and the larger as height, so the check also holds if the label has already
        // turned.
        QCOMPARE(d.lblPreview->pos(), QPoint((250 - qMin(before.width(), before.height())) / 2,
                                             (250 - qMax(before.width(), before.height())) / 2));
        // ...and so centred once painted turned.
        d.grab();
        const QRect turned = d.lblPreview->geometry();
        QVERIFY2(turned.height() > turned.width(), qPrintable(QStringLiteral("%1x%2").arg(turned.width()).arg(turned.height())));
        const QPoint centre = turned.center();
        // Two pixels of slack cover the halving of odd sizes and QRect::center, which rounds: from
        // 105 with a width of 40 it gives 124, not 125.
        QVERIFY2(qAbs(centre.x() - 125) <= 2 && qAbs(centre.y() - 125) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    void sizeThatIsNotAWholeNumberWritesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << "'abc' is not a valid integer value";
        QTest::newRow("decimal") << "12.5" << "'12.5' is not a valid integer value";
        QTest::newRow("empty") << "" << "'' is not a valid integer value";
        // Zero does parse as a number, so it is refused by the range check and brings a message of
        // its own.
        QTest::newRow("zero") << "0"
                              << "0 is not a font size that can be drawn: give a size from 1 to 1000 points.";
    }
    void sizeThatIsNotAWholeNumberWritesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TfrmDefaultStyles &d = *m_dlg;
        const DefaultStyleRecord before = d.WorkingStyleTable()[0];
        // Setting the text does not trigger an update by itself; the click on Bold makes the
        // dialog read all its controls, and there it meets the bad size.
        d.cmbFontSize->setEditText(text);
        d.btnBold->click(); // unbolds the button, but the update fails
        QCOMPARE(m_dialogs->errors, QStringList{message});
        // Comparing the whole record shows that nothing is half written: the weight stays bold in
        // the table and the preview although the button is already up.
        QCOMPARE(d.WorkingStyleTable()[0], before);
        QCOMPARE(d.lblPreview->RealFontSize(), 22);
        QVERIFY(d.lblPreview->font().bold());
    }

    void typedSizeWaitsForAClickAndAPickUpdatesAtOnce()
    {
        TfrmDefaultStyles &d = *m_dlg;
        QTest::keyClicks(d.cmbFontSize->lineEdit(), QStringLiteral("0")); // "220"
        QCOMPARE(d.lblPreview->RealFontSize(), 22);
        d.chkTransparent->click();
        QCOMPARE(d.lblPreview->RealFontSize(), 220);
        QCOMPARE(d.WorkingStyleTable()[0].Font.pointSize(), 220);
        QVERIFY(!d.WorkingStyleTable()[0].Transparent);
        pick(d.cmbFontSize, QStringLiteral("36"));
        QCOMPARE(d.lblPreview->RealFontSize(), 36);
        QCOMPARE(d.WorkingStyleTable()[0].Font.pointSize(), 36);
    }

    void swatchTakesAConfirmedColourAndCancelChangesNothing()
    {
        TfrmDefaultStyles &d = *m_dlg;
        // The answers are used up in order, one for each dialog opened: the right click gets the
        // cancel, the left click red, and the click on the background swatch blue.
        m_dialogs->colors = {std::nullopt, QColor(255, 0, 0), QColor(0, 0, 255)};
        QTest::mouseClick(d.shColor, Qt::RightButton); // any button
        QCOMPARE(d.shColor->Color(), clBlack);
        QCOMPARE(d.WorkingStyleTable()[0].FontColor, clBlack);
        QTest::mouseClick(d.shColor, Qt::LeftButton);
        QCOMPARE(d.shColor->Color(), RgbToColor(255, 0, 0));
        QCOMPARE(d.WorkingStyleTable()[0].FontColor, RgbToColor(255, 0, 0));
        QCOMPARE(d.lblPreview->FontColor(), QColor(255, 0, 0));
        QTest::mouseClick(d.shBackColor, Qt::LeftButton);
        QCOMPARE(d.WorkingStyleTable()[0].BackColor, RgbToColor(0, 0, 255));
        QCOMPARE(d.lblPreview->Color(), QColor(0, 0, 255));
        QCOMPARE(m_table[0].FontColor, clBlack); // not stored yet
    }

    void groupCaptionsAreNavyBoldAndTheirControlsPlain()
    {
        TfrmDefaultStyles &d = *m_dlg;
        for (QGroupBox *g : {d.grpFont, d.grpLayout, d.grpPreview}) {
            QVERIFY(g->font().bold());
            QCOMPARE(g->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        }
        // Qt hands a group box's font and palette down to its children, so the controls stay plain
        // only if they are given their own.
        QVERIFY(!d.chkTransparent->font().bold());
        QVERIFY(d.chkTransparent->palette().color(QPalette::WindowText) != QColor(0, 0, 128));
    }
};

MIVORA_TEST(TestDefaultStylesDialog)
#include "TestDefaultStylesDialog.moc"
