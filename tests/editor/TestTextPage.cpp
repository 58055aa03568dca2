#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "editor/TextPanelOps.h"
#include "TestRegistry.h"
#include "common/Units.h"
#include "elements/HandleGeometry.h"

class TestTextPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorFixture> f;

private slots:
    // Qt Test runs init before each test function, and again for each data row, so texts,
    // selection and queued dialog answers do not carry over.
    void init() { f = std::make_unique<EditorFixture>(); }
    // Destroys the old fixture here; without this, the assignment in init would build the new
    // editor while the old one still exists.
    void cleanup() { f.reset(); }

    void startValuesTakeTheFirstStyle()
    {
        TextPage &t = *f->text;
        // "CD Title": 22 points, bold, upright, transparent.
        QCOMPARE(t.cmbStyle->currentText(), QStringLiteral("CD Title"));
        QCOMPARE(t.cmbFontSize->currentText(), QStringLiteral("22"));
        QVERIFY(t.btnBold->isChecked());
        QVERIFY(t.rbAngle[0]->isChecked());
        QVERIFY(t.chkTransparent->isChecked());
        // The swatch holds white although the style is transparent: colour and transparency are
        // separate values.
        QCOMPARE(t.shBackColor->Color(), QColor(Qt::white));
        QCOMPARE(t.txtText->toolTip(), QStringLiteral("Insert here the text"));
        // Twenty sizes, so index 19 is the last one.
        QCOMPARE(t.cmbFontSize->count(), 20);
        QCOMPARE(t.cmbFontSize->itemText(19), QStringLiteral("72"));
        // Filling the panel from the first style must not count as an edit.
        QVERIFY(!f->changed());
    }

    void theStyleBoxNamesOnlyAStyleTheTextHas()
    {
        TextPage &t = *f->text;
        TextLabel *title = f->typeText(QStringLiteral("Title"));
        f->pressEnter();
        // Another style picked for the next text; the first text still is a "CD Title".
        const int second = 1;
        t.cmbStyle->setCurrentIndex(second);
        t.cmbStyleClick();
        const QString secondName = t.cmbStyle->currentText();
        QVERIFY(secondName != QStringLiteral("CD Title"));
        f->selection->VyxRotateLabelMouseDown(title, Qt::NoModifier);
        QCOMPARE(t.cmbStyle->currentText(), QStringLiteral("CD Title"));
        // Made bold no more, it is of no style.
        t.btnBold->click();
        QVERIFY(!title->font().bold());
        f->pressEnter();
        f->selection->VyxRotateLabelMouseDown(title, Qt::NoModifier);
        QCOMPARE(t.cmbStyle->currentIndex(), -1);
        QVERIFY(t.cmbStyle->currentText().isEmpty());
        // Given a style, it shows that one.
        t.cmbStyle->setCurrentIndex(second);
        t.cmbStyleClick();
        f->pressEnter();
        f->selection->VyxRotateLabelMouseDown(title, Qt::NoModifier);
        QCOMPARE(t.cmbStyle->currentText(), secondName);
    }

    void stylesMatchOnEveryValue_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("expected");
        QTest::newRow("as the style") << 0 << 0;
        QTest::newRow("upright stored as 360") << 1 << 0;
        QTest::newRow("other size") << 2 << -1;
        QTest::newRow("other colour") << 3 << -1;
        QTest::newRow("transparent, back colour ignored") << 4 << 0;
        QTest::newRow("opaque, back colour counts") << 5 << -1;
        QTest::newRow("italic") << 6 << -1;
    }
    void stylesMatchOnEveryValue()
    {
        QFETCH(int, change);
        QFETCH(int, expected);
        DefaultStyleTable table;
        table[0].Name = QStringLiteral("Plain");
        table[0].Font = QFont(QStringLiteral("Arial"), 12);
        table[0].FontColor = clBlack;
        table[0].Angle = 0;
        table[0].Transparent = true;
        table[0].BackColor = clWhite;
        table[1] = table[0]; // a free entry with the same values never matches
        table[1].Name.clear();
        TTextLook look{QFont(QStringLiteral("Arial")), 12, QColor(Qt::black), 0, true, QColor(Qt::white)};
        switch (change) {
        case 1: look.angle = 360; break;
        case 2: look.size = 13; break;
        case 3: look.color = Qt::red; break;
        case 4: look.backColor = Qt::blue; break;
        case 5: look.transparent = false; look.backColor = Qt::blue; table[0].Transparent = false; break;
        case 6: look.font.setItalic(true); break;
        default: break;
        }
        QCOMPARE(MatchingStyle(table, look), expected);
    }

    void typingMakesOneElementAtThePositionBoxes()
    {
        TextPage &t = *f->text;
        f->ctx.covers().pagCover()->setCurrentIndex(2);
        f->spinX->setValue(2.5);
        f->spinY->setValue(1.0);
        t.btnInsertTextClick();
        QVERIFY(t.txtText->hasFocus());
        QTest::keyClicks(t.txtText, QStringLiteral("Hello"));
        QCOMPARE(f->textCount(), 1);
        TextLabel *e = f->ctx.elements().TextElement(0);
        QVERIFY(e);
        QCOMPARE(e->Caption(), QStringLiteral("Hello"));
        QCOMPARE(e->parentWidget(), f->ctx.covers().pnlBackCover());
        QCOMPARE(e->XPosCm(), 2.5f);
        QCOMPARE(e->YPosCm(), 1.0f);
        QCOMPARE(e->RealFontSize(), 22);
        QCOMPARE(e->Angle(), 360);
        // The record went into the model first, as typed; the element was built from it.
        const TextSlotRecord &r = f->ctx.model().text(0);
        QCOMPARE(r.Text, QStringLiteral("Hello"));
        QCOMPARE(r.Cover, CoverKind::Back);
        QCOMPARE(r.XPosCm, 2.5f);
        QCOMPARE(r.XPosInches, CmToInches(2.5f));
        QCOMPARE(r.RealFontSize, 22);
        QCOMPARE(r.FontStyle & 1, 1);
        QCOMPARE(f->ctx.model().stacking(2), (QList<SlotRef>{{SlotRef::Text, 0}}));
        QCOMPARE(f->sh()->TargetCount(), 1);
        QCOMPARE(f->sh()->TargetAt(0), e);
        QCOMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
        QVERIFY(t.txtText->hasFocus());
        QVERIFY(f->changed());

        // Enter ends it; the next text starts one line under it, so lines make a list.
        QTest::keyClick(t.txtText, Qt::Key_Return);
        QVERIFY(!f->sh()->HasTargets());
        QCOMPARE(e->Caption(), QStringLiteral("Hello"));
        QVERIFY(t.txtText->text().isEmpty());
        QCOMPARE(f->spinX->value(), 2.5);
        QVERIFY(f->spinY->value() > 1.0);
        QList<TextLabel *> lines{e};
        for (const char *line : {"Two", "Three", "Four"}) {
            QTest::keyClicks(t.txtText, QLatin1String(line));
            QTest::keyClick(t.txtText, Qt::Key_Return);
            lines << f->ctx.elements().TextElement(int(lines.size()));
        }
        QCOMPARE(f->textCount(), 4);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVERIFY(lines[i]);
            QCOMPARE(lines[i]->XPosCm(), 2.5f);
            QCOMPARE(lines[i]->x(), e->x());
            // Right under the line before: touching, not overlapping, not far below.
            QVERIFY2(qAbs(lines[i]->y() - (lines[i - 1]->y() + lines[i - 1]->height())) <= 1,
                     qPrintable(QStringLiteral("line %1 at %2").arg(i).arg(lines[i]->y())));
        }
        // The boxes may still be given other values for the next one.
        f->spinX->setValue(0);
        f->spinY->setValue(0);
        QTest::keyClicks(t.txtText, QStringLiteral("W"));
        QCOMPARE(f->ctx.elements().TextElement(4)->pos(), QPoint(0, 0));
    }

    void aClickAfterInsertTextPlacesTheText()
    {
        TextPage &t = *f->text;
        TextLabel *other = f->textAt(QRect(200, 200, 40, 20));
        // A click without "Insert text" only selects none.
        QTest::mouseClick(f->front(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(f->spinX->value(), 0.0);
        f->run("btnInsertText");
        QTest::mouseClick(f->front(), Qt::LeftButton, {}, QPoint(75, 45));
        QVERIFY(t.txtText->hasFocus());
        QVERIFY(f->spinX->value() > 0);
        QTest::keyClicks(t.txtText, QStringLiteral("Here"));
        auto *e = qobject_cast<TextLabel *>(f->sh()->TargetAt(0));
        QVERIFY(e && e != other);
        QVERIFY2((e->pos() - QPoint(75, 45)).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(e->x()).arg(e->y())));
        // Once made, the next click selects none again.
        QTest::keyClick(t.txtText, Qt::Key_Return);
        f->spinX->setValue(0);
        QTest::mouseClick(f->front(), Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(f->spinX->value(), 0.0);
    }

    void erasingTheTextDeletesTheElement()
    {
        TextPage &t = *f->text;
        t.txtText->setFocus();
        QTest::keyClicks(t.txtText, QStringLiteral("Hi"));
        QCOMPARE(f->textCount(), 1);
        // Cleared after the typing, so that the last check sees the change made by the deletion
        // alone.
        f->ctx.elements().setChanged(false);
        // "Hi" needs two presses: the first leaves "H" and the element, the second leaves an empty
        // caption, which removes the element and its handle target.
        QTest::keyClick(t.txtText, Qt::Key_Backspace);
        QCOMPARE(f->textCount(), 1);
        QTest::keyClick(t.txtText, Qt::Key_Backspace);
        QCOMPARE(f->textCount(), 0);
        QVERIFY(!f->sh()->HasTargets());
        QVERIFY(f->changed());
    }

    void panelChangesWithNothingSelectedAreTheTemplate()
    {
        TextPage &t = *f->text;
        TextLabel *old = f->textAt(QRect(10, 10, 40, 20));
        t.btnItalic->click();
        t.cmbFontSize->setCurrentText(QStringLiteral("30"));
        QVERIFY(!old->font().italic());
        QCOMPARE(old->RealFontSize(), 22);
        TextLabel *e = f->typeText(QStringLiteral("new"));
        QVERIFY(e->font().italic());
        QCOMPARE(e->RealFontSize(), 30);
    }

    void threeSelectedTextsTakeOnlyTheChangedProperty()
    {
        TextPage &t = *f->text;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        const int sizes[] = {10, 20, 30};
        QList<TextLabel *> texts;
        for (int i = 0; i < 3; ++i) {
            TextLabel *e = f->textAt(QRect(10 + 60 * i, 10, 40, 20));
            e->setFontColor(colours[i]);
            e->setRealFontSize(sizes[i]);
            texts << e;
        }
        for (TextLabel *e : texts)
            f->selection->VyxRotateLabelMouseDown(e, Qt::ShiftModifier);
        QCOMPARE(f->sh()->TargetCount(), 3);
        QCOMPARE(t.txtText->text(), QStringLiteral("T")); // the first one is shown
        t.btnItalic->click();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(texts[i]->font().italic());
            QCOMPARE(texts[i]->FontColor(), colours[i]);
            QCOMPARE(texts[i]->RealFontSize(), sizes[i]);
        }
    }

    void propertiesWrittenBySender_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("bold") << "btnBold";
        QTest::newRow("underline") << "btnUnderline";
        QTest::newRow("strikeout") << "btnStrikeout";
        QTest::newRow("90") << "rb90";
        QTest::newRow("270") << "rb270";
        QTest::newRow("opaque") << "chkTransparent";
        QTest::newRow("size") << "cmbFontSize";
        QTest::newRow("font") << "cmbFontName";
    }
    void propertiesWrittenBySender()
    {
        QFETCH(QString, control);
        TextPage &t = *f->text;
        TextLabel *e = f->typeText(QStringLiteral("Text"));
        const QFont before = e->font();
        const int angle = e->Angle();
        const bool transparent = e->Transparent();
        if (control == QLatin1String("cmbFontSize")) {
            t.cmbFontSize->setFocus();
            t.cmbFontSize->setCurrentText(QStringLiteral("48"));
            QCOMPARE(e->RealFontSize(), 48);
            QVERIFY(t.cmbFontSize->hasFocus()); // the next digit still goes to the box
        } else if (control == QLatin1String("cmbFontName")) {
            const int at = t.cmbFontName->findText(QStringLiteral("Courier New"));
            t.cmbFontName->setCurrentIndex(at);
            emit t.cmbFontName->activated(at);
            QCOMPARE(e->font().family(), QStringLiteral("Courier New"));
        } else if (control == QLatin1String("chkTransparent")) {
            t.chkTransparent->click();
            QCOMPARE(e->Transparent(), !transparent);
        } else if (control.startsWith(QLatin1String("rb"))) {
            t.tabText->findChild<QRadioButton *>(control)->click();
            QCOMPARE(e->Angle(), control.mid(2).toInt());
        } else {
            auto *b = t.tabText->findChild<QToolButton *>(control);
            b->click();
            QCOMPARE(e->font().bold(), control == QLatin1String("btnBold") ? !before.bold() : before.bold());
            QCOMPARE(e->font().underline(), control == QLatin1String("btnUnderline"));
            QCOMPARE(e->font().strikeOut(), control == QLatin1String("btnStrikeout"));
        }
        if (!control.startsWith(QLatin1String("rb")))
            QCOMPARE(e->Angle(), angle);
        if (control != QLatin1String("cmbFontName"))
            QCOMPARE(e->font().family(), before.family());
        // The handle follows the element's new size.
        QCOMPARE(f->sh()->TargetAt(0), e);
        QCOMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
        // The model holds what the element shows, the derived screen size too.
        const TextSlotRecord &stored = f->ctx.model().text(e->ArrayIndex());
        QCOMPARE(stored.RealFontSize, e->RealFontSize());
        QCOMPARE(stored.FontSize, e->FontSize());
        QCOMPARE(stored.Angle, e->Angle());
        QCOMPARE(stored.Transparent, e->Transparent());
        QCOMPARE(stored.FontName, e->font().family());
        QCOMPARE(stored.FontStyle, quint8((e->font().bold() ? 1 : 0) | (e->font().italic() ? 2 : 0)
                                          | (e->font().underline() ? 4 : 0) | (e->font().strikeOut() ? 8 : 0)));
    }

    // A turned text takes its size when painted; the handle follows it there.
    void aNewTurnedTextHasTheHandleAroundIt()
    {
        TextPage &t = *f->text;
        t.rbAngle[1]->click();
        TextLabel *e = f->typeText(QStringLiteral("T"));
        t.txtText->setText(QStringLiteral("Turned"));
        QTRY_VERIFY(e->height() > e->width());
        QTRY_COMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
        QCOMPARE(f->sh()->TargetCount(), 1);
        QVERIFY(t.txtText->hasFocus()); // typing goes on
    }

    void upright_isStoredAs360_andAngleZeroLeavesTheButtons()
    {
        TextPage &t = *f->text;
        TextLabel *e = f->typeText(QStringLiteral("Text"));
        t.rbAngle[1]->click();
        QCOMPARE(e->Angle(), 90);
        t.rbAngle[0]->click();
        QCOMPARE(e->Angle(), 360);
        f->pressEnter();
        t.rbAngle[2]->click();
        e->setAngle(0); // as read from a file
        f->selection->VyxRotateLabelMouseDown(e, {});
        QVERIFY(t.rbAngle[2]->isChecked());
    }

    void stylePickRefitsTheHandle()
    {
        TextPage &t = *f->text;
        t.cmbStyle->setCurrentIndex(3); // "CD Informations", 9 points
        t.cmbStyleClick();
        TextLabel *e = f->typeText(QStringLiteral("A longer text"));
        const QSize small = e->size();
        t.cmbStyle->setCurrentIndex(0); // "CD Title", 22 points, bold
        t.cmbStyleClick();
        QCOMPARE(f->sh()->TargetAt(0), e);
        QCOMPARE(e->RealFontSize(), 22);
        QVERIFY(e->font().bold());
        QVERIFY(e->width() > small.width());
        QCOMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
        // A turned style turns the element in the same step.
        t.cmbStyle->setCurrentIndex(4); // "Left Spine", 90 degrees
        t.cmbStyleClick();
        QCOMPARE(e->Angle(), 90);
        QCOMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(e->geometry()));
    }

    void colourDialogs_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("text colour chosen") << false << true;
        QTest::newRow("text colour cancelled") << false << false;
        QTest::newRow("background chosen") << true << true;
        QTest::newRow("background cancelled") << true << false;
    }
    void colourDialogs()
    {
        QFETCH(bool, background);
        QFETCH(bool, confirmed);
        TextPage &t = *f->text;
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        TextLabel *b = f->textAt(QRect(100, 10, 40, 20));
        a->setColor(Qt::yellow);
        b->setColor(Qt::cyan);
        a->setFontColor(Qt::black);
        b->setFontColor(Qt::gray);
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        f->ctx.elements().setChanged(false);
        f->dialogs.colors << (confirmed ? std::optional<QColor>(QColor(Qt::magenta)) : std::nullopt);
        TColorSwatch *swatch = background ? t.shBackColor : t.shColor;
        const QColor swatchBefore = swatch->Color();
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(f->dialogs.colors.size(), 0);
        const QColor want = QColor(Qt::magenta);
        QCOMPARE(swatch->Color(), confirmed ? want : swatchBefore);
        QCOMPARE(background ? a->Color() : a->FontColor(), confirmed ? want : QColor(background ? Qt::yellow : Qt::black));
        QCOMPARE(background ? b->Color() : b->FontColor(), confirmed ? want : QColor(background ? Qt::cyan : Qt::gray));
        QCOMPARE(f->changed(), confirmed);
    }

    void badSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "ab" << "'ab' is not a valid integer value";
        QTest::newRow("decimal") << "9.5" << "'9.5' is not a valid integer value";
        QTest::newRow("zero") << "0" << "0 is not a font size that can be drawn: give a size from 1 to 1000 points.";
        QTest::newRow("too large") << "5000" << "5000 is not a font size that can be drawn: give a size from 1 to 1000 points.";
    }
    void badSizes()
    {
        QFETCH(QString, size);
        QFETCH(QString, message);
        TextPage &t = *f->text;
        TextLabel *e = f->typeText(QStringLiteral("Sized"));
        t.cmbFontSize->setCurrentText(size);
        QCOMPARE(f->dialogs.errors, QStringList{message});
        QCOMPARE(e->RealFontSize(), 22);
        // Making a new text with that size makes none.
        f->pressEnter();
        f->dialogs.errors.clear();
        QTest::keyClicks(t.txtText, QStringLiteral("x"));
        QCOMPARE(f->dialogs.errors, QStringList{message});
        QCOMPARE(f->textCount(), 1);
    }

    void aSizeBeingTypedIsReportedOnceTheBoxIsLeft()
    {
        TextPage &t = *f->text;
        TextLabel *e = f->typeText(QStringLiteral("Sized"));
        QLineEdit *box = t.cmbFontSize->lineEdit();
        t.cmbFontSize->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(t.cmbFontSize->window()));
        box->setFocus();
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace); // empty while typing: no message
        QTest::keyClicks(box, QStringLiteral("4x"));
        QCOMPARE(f->dialogs.errors, QStringList{});
        QCOMPARE(e->RealFontSize(), 4); // "4" was a size; "4x" is not applied
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("8"));
        QCOMPARE(e->RealFontSize(), 48);
        QTest::keyClicks(box, QStringLiteral("y"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f->dialogs.errors, QStringList{QStringLiteral("'48y' is not a valid integer value")});
        QCOMPARE(e->RealFontSize(), 48);
    }

    void missingFontKeepsItsName()
    {
        TextPage &t = *f->text;
        // The panel starts on "Arial", which only its metric twin stands for here.
        QCOMPARE(t.cmbFontName->FontName(), QStringLiteral("Arial"));
        TextLabel *e = f->typeText(QStringLiteral("Kept"));
        QCOMPARE(e->font().family(), QStringLiteral("Arial"));
        f->pressEnter();
        QFont futura = e->font();
        futura.setFamily(QStringLiteral("Futura"));
        e->setFont(futura);
        f->selection->VyxRotateLabelMouseDown(e, {});
        QCOMPARE(t.cmbFontName->FontName(), QStringLiteral("Futura"));
        QCOMPARE(t.cmbFontName->missingFontName(), QStringLiteral("Futura"));
        // Another property written keeps the face.
        t.btnItalic->click();
        QCOMPARE(e->font().family(), QStringLiteral("Futura"));
        // An installed face is shown from the list, with no extra item.
        f->pressEnter();
        futura.setFamily(QStringLiteral("liberation serif"));
        e->setFont(futura);
        f->selection->VyxRotateLabelMouseDown(e, {});
        QCOMPARE(t.cmbFontName->FontName(), QStringLiteral("Liberation Serif"));
        QVERIFY(t.cmbFontName->missingFontName().isEmpty());
        QCOMPARE(t.cmbFontName->findText(QStringLiteral("Futura")), -1);
    }

    void slotsAfterTheFirstFiftyThenAClearRefusal()
    {
        TextPage &t = *f->text;
        for (int i = 0; i < 50; ++i) {
            auto *e = new TextLabel(f->front());
            e->show();
            QCOMPARE(f->ctx.elements().AddText(e, i), i);
        }
        TextLabel *fifty = f->typeText(QStringLiteral("x"));
        QCOMPARE(fifty->ArrayIndex(), 50);
        QCOMPARE(f->ctx.elements().TextElement(50), fifty);
        f->pressEnter();
        for (int i = 51; i < 101; ++i) {
            auto *e = new TextLabel(f->front());
            e->show();
            QCOMPARE(f->ctx.elements().AddText(e, i), i);
        }
        QList<TextLabel *> before;
        for (int i = 0; i < 101; ++i)
            before << f->ctx.elements().TextElement(i);
        QTest::keyClicks(t.txtText, QStringLiteral("y"));
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY(f->dialogs.errors[0].contains(QStringLiteral("101 texts")));
        for (int i = 0; i < 101; ++i)
            QCOMPARE(f->ctx.elements().TextElement(i), before[i]);
        QVERIFY(!f->sh()->HasTargets());
        QCOMPARE(f->front()->findChildren<TextLabel *>().size(), 101);
    }

    void positionReadOutFollowsTheFirstSelected()
    {
        TextLabel *a = f->textAt(QRect(0, 0, 40, 20));
        TextLabel *b = f->textAt(QRect(100, 100, 40, 20));
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        // Moved as the handle moves them.
        QVERIFY(SetPixelBoundsInModel(f->ctx, b, QRect(QPoint(120, 120), b->size())));
        QCOMPARE(f->spinX->value(), 0.0);
        // 1 cm at 96 pixels per inch and zoom 0.75 is 28.35 pixels
        QVERIFY(SetPixelBoundsInModel(f->ctx, a, QRect(QPoint(38, 0), a->size())));
        QCOMPARE(f->spinX->value(), double(QString::number(a->XPosCm(), 'f', 1).toDouble()));
        QVERIFY(f->spinX->value() > 1.0);
    }
};
MIVORA_TEST(TestTextPage)

#include "TestTextPage.moc"
